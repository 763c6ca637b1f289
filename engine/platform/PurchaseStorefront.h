#pragma once
// What the desktop stand-in's store sells: the part of a platform store that its
// owner sets up in the store's console, read from content/Store/storefront.json:
//
//   {"products": [
//     {"id": "rubies_120", "type": "consumable",
//      "title": {"en": "Pouch of Rubies", "es": "Bolsa de rubíes"},
//      "prices": {"USD": 1.99, "EUR": 1.99, "GBP": 1.79}},
//     {"id": "membership_30", "type": "subscription", "periodDays": 30, ...}]}
//
// A device sees each product in its own language (the title of the locale's language,
// else "en", else the id) and currency (the locale's, else USD); a product with no
// price in either has none (the store sends no price for it). A subscription's
// "periodDays" says how long one purchase stays owned (it does not renew); 0 or none
// means for ever. A bad entry is logged and left out; the rest still load.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PurchaseService.h"

namespace engine {

struct StorefrontProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string, std::less<>> titles;  // by language code
    std::map<std::string, double, std::less<>> prices;       // by ISO currency code
    int32_t periodDays = 0;
};

struct Storefront {
    std::vector<StorefrontProduct> products;
    const StorefrontProduct* Find(std::string_view id) const;
};

// `name` is the file's name for messages. Never fails: a file that is not such a list
// is logged and sells nothing.
Storefront ParseStorefront(std::string_view text, std::string_view name);

// The product as a device in `localeName` ("es_ES") is shown it.
Product DescribeProduct(const StorefrontProduct& product, std::string_view localeName);
// "$1.99", "1,99 €" (the locale's way of writing an amount of that currency).
std::string FormatPrice(double amount, std::string_view currency, std::string_view localeName);
// The ISO code of the locale's currency; "USD" when the locale has none.
std::string CurrencyOfLocale(std::string_view localeName);

}  // namespace engine
