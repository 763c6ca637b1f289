/*
 * Turns the text of a product list into a Storefront and describes one product as a given locale
 * sees it. ParseStorefront judges each entry on its own, so a bad one costs only itself, while
 * text without a products array gives an empty store. DescribeProduct then picks from the title
 * and price maps that parsing filled, asking CurrencyOfLocale which price to look for and
 * FormatPrice to write it through ICU. No state is kept between calls.
 */
#include "engine/platform/PurchaseStorefront.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The language part of "es_ES" / "es-ES".
std::string LanguageCode(std::string_view localeName) {
    // Without a separator `cut` is npos and substr returns the whole name, so "es" stays "es".
    // Case is kept, and the title lookup compares it exactly.
    size_t cut = localeName.find_first_of("_-@.");
    return std::string(localeName.substr(0, cut));
}

// A map of text → `T` from a JSON object; false when it is not one.
template <typename T>
bool ReadMap(JsonValue entry, std::string_view key, std::map<std::string, T, std::less<>>& out) {
    JsonValue value = entry[key];
    // An absent key counts as success and leaves `out` empty. A false return may leave earlier
    // fields in `out`, so the caller must drop the product.
    if (!value.Exists()) return true;
    std::optional<JsonObject> object = value.Object();
    if (!object) return false;
    for (JsonMember field : *object) {
        if constexpr (std::is_same_v<T, double>) {
            std::optional<double> number = field.value.Number();
            // Zero is a valid amount; negative, infinite and NaN ones fail the whole map.
            if (!number || !std::isfinite(*number) || *number < 0) return false;
            out.emplace(std::string(field.key), *number);
        } else {
            std::optional<std::string_view> text = field.value.Text();
            if (!text) return false;
            out.emplace(std::string(field.key), std::string(*text));
        }
    }
    return true;
}

}  // namespace

const StorefrontProduct* Storefront::Find(std::string_view id) const {
    // The result points into `products`, so adding a product may invalidate it.
    for (const StorefrontProduct& p : products)
        if (p.id == id) return &p;
    return nullptr;
}

Storefront ParseStorefront(std::string_view text, std::string_view name) {
    Storefront store;
    JsonDocument document;
    std::optional<JsonArray> list;
    // `list` is assigned only after Parse succeeds; the order of the two tests matters.
    if (!document.Parse(text) || !(list = document.Root()["products"].Array())) {
        LogError("PurchaseStandIn: {} is not a list of products; the store sells nothing", name);
        return store;
    }
    size_t index = 0;
    for (JsonValue entry : *list) {
        // Taken before any `continue`, so the logged position counts from 0 and includes entries
        // that were left out.
        const size_t at = index++;
        StorefrontProduct p;
        const std::string_view id = entry["id"].Text().value_or("");
        const std::optional<std::string_view> type = entry["type"].Text();
        int64_t period = 0;
        // An empty or missing id also leaves parsedType empty, so the single `ok` test covers id
        // and type together.
        auto parsedType = type && !id.empty() ? ParseProductType(*type) : std::nullopt;
        bool ok = parsedType && ReadMap(entry, "title", p.titles) &&
                  ReadMap(entry, "prices", p.prices) && entry.ReadOptional("periodDays", period) &&
                  period >= 0 && period <= 36500;
        if (!ok) {
            LogWarning(
                "PurchaseStandIn: {}: product {} needs an \"id\", a \"type\" (consumable, "
                "non-consumable or subscription), a \"title\" of texts by language, "
                "\"prices\" of amounts by currency and whole \"periodDays\"; left out",
                name, at);
            continue;
        }
        // Must run before the push_back below, or the product would find itself.
        if (store.Find(id)) {
            LogWarning("PurchaseStandIn: {}: product \"{}\" is listed twice; the first one counts",
                       name, id);
            continue;
        }
        p.id = std::string(id);
        p.type = *parsedType;
        // The narrowing loses nothing: the check above limits the value to 0 to 36500.
        p.periodDays = static_cast<int32_t>(period);
        store.products.push_back(std::move(p));
    }
    return store;
}

std::string CurrencyOfLocale(std::string_view localeName) {
    UErrorCode status = U_ZERO_ERROR;
    // Room for a three-letter code and its terminator.
    UChar code[4] = {};
    int32_t n = ucurr_forLocale(std::string(localeName).c_str(), code, 4, &status);
    if (U_FAILURE(status) || n != 3) return "USD";
    std::string out;
    icu::UnicodeString(code, n).toUTF8String(out);
    return out;
}

std::string FormatPrice(double amount, std::string_view currency, std::string_view localeName) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(std::string(localeName).c_str());
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createCurrencyInstance(locale, status));
    icu::UnicodeString code = icu::UnicodeString::fromUTF8(
        icu::StringPiece(currency.data(), static_cast<int32_t>(currency.size())));
    // Replaces the locale's own currency but keeps its layout, so a USD price shown in "es_ES" is
    // written as dollars in the Spanish manner. setCurrency reads a terminated string, hence
    // getTerminatedBuffer.
    if (U_SUCCESS(status) && format) format->setCurrency(code.getTerminatedBuffer(), status);
    // When ICU fails the price is still readable: 1.99 and "USD" give "1.99 USD".
    if (U_FAILURE(status) || !format) return fmt::format("{:.2f} {}", amount, currency);
    icu::UnicodeString text;
    format->format(amount, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

Product DescribeProduct(const StorefrontProduct& product, std::string_view localeName) {
    Product out;
    out.definition = {product.id, product.type};
    auto title = product.titles.find(LanguageCode(localeName));
    if (title == product.titles.end()) title = product.titles.find("en");
    out.title = title != product.titles.end() ? title->second : product.id;
    std::string currency = CurrencyOfLocale(localeName);
    auto price = product.prices.find(currency);
    if (price == product.prices.end()) {
        // The code changes together with the price. In "es_ES" a product priced only in USD misses
        // EUR, then reports the USD amount, the USD code and a string formatted as USD.
        currency = "USD";
        price = product.prices.find(currency);
    }
    // With neither price, the three price fields keep Product's defaults.
    if (price == product.prices.end()) return out;
    out.localizedPrice = price->second;
    out.isoCurrencyCode = currency;
    out.localizedPriceString = FormatPrice(price->second, currency, localeName);
    return out;
}

}  // namespace engine
