// The store in the real game binary, headless: a paid choice with too few rubies, the
// shortage popup, the shop, a pack bought on the store's payment sheet and the choice
// bought back in the chapter; a declined payment; and in the library, a locked chapter
// without keys, the key popup and the shop page. The screenshots (kept in
// build/e2e-screenshots/store/ for a person to open) show both popups, both sections of
// the shop with a used-up tile and a time-limited badge, the sheet, the failure line and
// the library's shop page. storytool then lists the orders and prints the purchase
// counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

struct Paths {
    fs::path build = std::getenv("STORYGAME_BUILD");
    fs::path source = std::getenv("STORYGAME_SOURCE");
    fs::path shots = build / "e2e-screenshots" / "store";
    // The tests share the folder and may run at once: each clears only its own pictures.
    void Clear(std::initializer_list<const char*> names) const {
        std::error_code ec;
        for (const char* name : names) fs::remove(shots / (std::string(name) + ".png"), ec);
    }
    std::string Tool() const { return Quote((build / "app/storytool/storytool").string()); }
    // Plays the script (on chapter 2 of the demo book unless `from` says otherwise);
    // what the game printed.
    testsupport::CommandResult Play(const fs::path& data, const std::string& script,
                                    const std::string& from = " --book 1 --chapter 2") const {
        return testsupport::RunCommand(
            Quote((build / "app/storygame/storygame").string()) + " --headless" + from +
            " --clock 2027-02-01T10:00:00 --data " + Quote(data.string()) + " --input " +
            Quote((source / "tests/e2e" / script).string()) + " --screenshot-dir " +
            Quote(shots.string()) + " 2>&1");
    }
};

void ExpectCleanRun(const testsupport::CommandResult& run) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
}

TEST(StoreEndToEndTest, AShortChoiceLeadsToTheShopAndIsBoughtWithAPackFromTheSheet) {
    const Paths paths;
    paths.Clear({"01-gem-popup", "02-shop-gems", "03-payment-sheet", "04-bought", "05-shop-used-up",
                 "06-shop-keys", "07-dress-bought"});
    enginetest::TempFolder data;
    auto seed =
        testsupport::RunCommand(paths.Tool() + " prefs --data " + Quote(data.Path().string()) +
                                " --set PlayerGem int 5 --set IAP_starter int 1 2>&1");
    ASSERT_EQ(seed.status, 0) << seed.output;
    ExpectCleanRun(paths.Play(data.Path(), "store.input"));
    testsupport::ExpectScreenshotsDiffer(
        paths.shots, {"01-gem-popup", "02-shop-gems", "03-payment-sheet", "04-bought",
                      "05-shop-used-up", "06-shop-keys", "07-dress-bought"});

    auto orders = testsupport::RunCommand(paths.Tool() + " orders --data " +
                                          Quote(data.Path().string()) + " 2>&1");
    ASSERT_EQ(orders.status, 0) << orders.output;
    EXPECT_EQ(orders.output.rfind("order-000001-", 0), 0u) << orders.output;
    EXPECT_NE(orders.output.find("\trubies_60\tconsumed\tyes\n"), std::string::npos)
        << orders.output;
    EXPECT_EQ(std::count(orders.output.begin(), orders.output.end(), '\n'), 1) << orders.output;

    auto prefs = testsupport::RunCommand(paths.Tool() + " prefs --data " +
                                         Quote(data.Path().string()) + " 2>&1");
    ASSERT_EQ(prefs.status, 0) << prefs.output;
    for (const char* line : {"IAP_\tint\t1\n", "IAP_starter\tint\t1\n", "PlayerGem\tint\t50\n"})
        EXPECT_NE(prefs.output.find(line), std::string::npos) << line << prefs.output;
}

TEST(StoreEndToEndTest, ADeclinedPaymentGrantsNothingAndSaysSo) {
    const Paths paths;
    paths.Clear({"08-payment-declined"});
    enginetest::TempFolder data;
    std::ofstream(data.Path() / "purchase-control.json")
        << R"({"failPurchase": "PaymentDeclined"})";
    auto run = paths.Play(data.Path(), "store-declined.input");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Purchase failed - Product: 'starter_pack',PurchaseFailureReason: "
                              "PaymentDeclined"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(paths.shots / "08-payment-declined.png"));
    auto orders = testsupport::RunCommand(paths.Tool() + " orders --data " +
                                          Quote(data.Path().string()) + " 2>&1");
    EXPECT_NE(orders.output.find("\tstarter_pack\tfailed (the store failed the payment "
                                 "(PaymentDeclined))\tno\n"),
              std::string::npos)
        << orders.output;
}

TEST(StoreEndToEndTest, NoKeyOnTheBookPageLeadsThroughTheKeyPopupToTheLibrarysShop) {
    const Paths paths;
    paths.Clear({"09-key-popup", "10-library-shop"});
    enginetest::TempFolder data;
    auto seed = testsupport::RunCommand(
        paths.Tool() + " prefs --data " + Quote(data.Path().string()) +
        " --set PlayerKey int 0 --set bookProgress_Book1 int 2 --set "
        "purchasedBookChapter_Book1Ch1 int 1 --set FirstPlayTutoralComplete int 1 2>&1");
    ASSERT_EQ(seed.status, 0) << seed.output;
    ExpectCleanRun(paths.Play(data.Path(), "store-library.input", ""));
    for (const char* name : {"09-key-popup", "10-library-shop"})
        EXPECT_TRUE(fs::exists(paths.shots / (std::string(name) + ".png"))) << name;
}

}  // namespace
