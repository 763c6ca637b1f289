/*
 * Translates product types and purchase failure reasons to fixed names and back; each parser
 * compares against the output of its name function, so the two directions cannot drift apart.
 */
#include "engine/platform/PurchaseService.h"

namespace engine {

// The purchase ledger stores these names in its file, so changing one makes rows already written
// unreadable.
std::string_view ProductTypeName(ProductType type) {
    switch (type) {
        case ProductType::Consumable:
            return "consumable";
        case ProductType::NonConsumable:
            return "non-consumable";
        case ProductType::Subscription:
            return "subscription";
    }
    return "consumable";
}

// An exact match is needed: "non-consumable" is found, "NonConsumable" gives nullopt. A new type
// must be added to the list in this loop as well.
std::optional<ProductType> ParseProductType(std::string_view name) {
    for (ProductType type :
         {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription})
        if (ProductTypeName(type) == name) return type;
    return std::nullopt;
}

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::ServiceUnavailable:
            return "ServiceUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::ValidationFailure:
            return "ValidationFailure";
        case PurchaseFailureReason::StoreNotConnected:
            return "StoreNotConnected";
        case PurchaseFailureReason::PurchaseMissing:
            return "PurchaseMissing";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    // Reached just for a value outside the enum.
    return "Unknown";
}

// Searches kPurchaseFailureReasons, so a reason missing from that array would have a name but
// could not be parsed. The text "Unknown" parses to the reason Unknown, while an unrecognised text
// gives nullopt.
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name) {
    for (PurchaseFailureReason reason : kPurchaseFailureReasons)
        if (PurchaseFailureReasonName(reason) == name) return reason;
    return std::nullopt;
}

}  // namespace engine
