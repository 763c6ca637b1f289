// The library's mailbox: the user ID, which mails a player sees (target, claim, last
// day), a mail's details and its claim once, across restarts, and bad mail data.
#include <gtest/gtest.h>

#include "assets/AddressableAssetData.h"
#include "assets/AddressableManager.h"
#include "engine/platform/LocalDateTime.h"
#include "playerdata/PlayerPrefManager.h"
#include "rewards/MailboxManager.h"
#include "rewards/MailboxSlot.h"
#include "services/DebugManager.h"
#include "tests/assets/RemoteStartupWorld.h"
#include "tests/library/LibraryTestWorld.h"

namespace remotetest {
namespace {

using engine::LogLevel;

// The manager puts one row object per shown mail under this path, so a row's path is this one plus
// the name that Row() builds from the mail's ID.
constexpr const char* kList = "Canvas/Mailbox/List/Viewport/Content";
constexpr const char* kDetails = "Canvas/Mailbox/Details";
// These three are bare JSON objects without the brackets of a list. A test joins them with a comma
// to give one mail several rewards.
constexpr const char* kGems = R"({"itemType": "Gem", "itemCount": 50})";
constexpr const char* kKeys = R"({"itemType": "Key", "itemCount": 2})";
constexpr const char* kDays = R"({"itemType": "Membership", "itemCount": 7})";

// The library with a data object in place of the one the start-up downloads.
class MailboxWorld : public librarytest::LibraryTestWorld {
  public:
    // assetData is a static pointer to a component that belongs to this world. If it were not
    // cleared, the next test would begin with a pointer into a world that has already quit.
    ~MailboxWorld() {
        Quit();
        AddressableManager::assetData = nullptr;
    }
    // Only builds the text; nothing is parsed until the next Open(), so call it before that. Each
    // call replaces the whole list. The separator is chosen while the list is still empty for the
    // first mail, so no comma leads or trails.
    void Mails(const std::vector<TestMail>& mails) {
        std::string list;
        for (const TestMail& m : mails) list += (list.empty() ? "" : ", ") + MailJson(m);
        json = R"({"versionCode": "1.0", "mailList": [)" + list + "]}";
    }
    // Opens the library (a new run of the game each time) with the data object loaded.
    engine::HeadlessWorld& Open() {
        engine::HeadlessWorld& w = W();
        w.world().services.data = nullptr;
        engine::GameObject* holder = w.world().CreateObject("AssetsPrefab");
        // Opening the library loads a scene. The holder has to outlive that load, or assetData
        // would point to a destroyed component by the time the mailbox reads it.
        w.world().DontDestroyOnLoad(holder);
        auto* data = holder->AddComponent<AddressableAssetData>();
        std::string error;
        // A failed read is reported with its reason, but the library opens all the same, so look
        // at this failure first when later checks in a test fail as well.
        EXPECT_TRUE(data->Read(json, "AssetsPrefab.json", error)) << error;
        AddressableManager::assetData = data;
        return OpenLibrary();
    }
    // Ends the run without starting the next one, which leaves a test room to move the clock
    // before Open(). The saved preferences and the json text both stay, so the next run meets the
    // same player and the same mails.
    void Restart() {
        Quit();
        AddressableManager::assetData = nullptr;
    }
    MailboxManager& Mailbox() { return *MailboxManager::instance; }
    // Reads the manager's own list, in its order, and not the objects in the scene. A test that
    // needs to know that a row's object is gone has to look for it with Find().
    std::vector<int32_t> Rows() {
        std::vector<int32_t> ids;
        for (MailboxSlot* slot : Mailbox().mailboxSlotList) ids.push_back(slot->mailID);
        return ids;
    }
    std::string Row(int id) { return std::string(kList) + "/Mail" + std::to_string(id); }
    // The local date `days` from the device's today, as a mail's last day.
    TestMail Due(int id, int days, std::string target = "all") {
        // Adding to the day may run past the end of the month, so the date goes to a point in time
        // and back to become a real one. From 15 January 2025, 400 days make day 415, which comes
        // back as 19 February 2026. Today is read from the device's clock at the call, so the same
        // arguments give another date once a test has moved the clock.
        engine::LocalDateTime today = engine::ToLocal(W().Device(), W().Device().Now());
        engine::LocalDateTime day{today.year, today.month, today.day + days, 0, 0, 0};
        day = engine::ToLocal(W().Device(), engine::FromLocal(W().Device(), day));
        TestMail m;
        m.id = id;
        m.target = std::move(target);
        m.title = "Mail " + std::to_string(id);
        m.year = day.year;
        m.month = day.month;
        m.day = day.day;
        return m;
    }

    // Valid data with no mails, so a test that never calls Mails() gets an empty mailbox and not a
    // read error.
    std::string json = R"({"versionCode": "1.0", "mailList": []})";
};

TEST(MailboxTest, AFirstVisitMakesTheUserIDAndShowsItAndLaterVisitsKeepIt) {
    // Each part is padded to a fixed width: four digits of year, two each for month, day, hour,
    // minute and second, three for the 42 (042), then the six-digit number. That makes 4 + 10 + 3
    // + 6 = 23 digits.
    EXPECT_EQ(MailboxManager::MakeUserID(2025, 1, 5, 9, 3, 7, 42, 123456),
              "20250105090307042123456");
    MailboxWorld game;
    game.Open();
    const std::string id = game.Mailbox().userID;
    ASSERT_EQ(id.size(), 23u) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    EXPECT_TRUE(id.starts_with("20250115")) << "the device's date: " << id;
    // The first 17 digits are the date and time parts, so what is left is the six-digit number,
    // which fits an int.
    const int random = std::stoi(id.substr(17));
    EXPECT_GE(random, 100000);
    EXPECT_LT(random, 999999);
    EXPECT_EQ(game.TextOf("Canvas/Mailbox/UserID/Text"), "User ID: " + id);
    // The ID has to be in the saved preferences and not just on the screen, because the second run
    // below can only get it from there.
    EXPECT_EQ(PlayerPrefManager::instance->ReadUserID(), id);
    game.Restart();
    game.Open();
    EXPECT_EQ(game.Mailbox().userID, id);
}

TEST(MailboxTest, WhoSeesAMailAndUntilWhen) {
    MailboxWorld game;
    // Saved before the library opens, so the manager finds this ID and makes none of its own. Its
    // capitals differ from the target of mail 3 on purpose.
    game.prefs.SetString("PlayerUserID", "2025ABC");
    // The impossible date is written into the fields after Due() has returned. Passed through
    // Due(), 30 February would be turned into a real day in March and the case would be lost.
    TestMail bad = game.Due(7, 5);
    bad.month = 2;
    bad.day = 30;
    TestMail month13 = game.Due(8, 5);
    month13.month = 13;
    game.Mails({game.Due(1, 1, "all"), game.Due(2, 1, "ALL"), game.Due(3, 1, "2025abc"),
                game.Due(4, 1, "2099other"), game.Due(5, 0), game.Due(6, -3), bad, month13,
                game.Due(9, 400, "All")});
    engine::HeadlessWorld& w = game.Open();
    // Everybody's in any letter case, this player's by ID in any case; another player's
    // not; one whose last day is today has ended at 00:00 today.
    EXPECT_EQ(game.Rows(), (std::vector<int32_t>{1, 2, 3, 9}));
    // Worked out now, before the clock is moved, and kept for the later runs. A call to Due()
    // after that would count from the new today.
    const TestMail tomorrow = game.Due(1, 1);
    EXPECT_EQ(game.TextOf(game.Row(1) + "/Limit"),
              fmt::format("<{}-{:02}-{:02}", tomorrow.year, tomorrow.month, tomorrow.day));
    EXPECT_EQ(game.TextOf(game.Row(3) + "/Title"), "Mail 3");
    // The warning has to quote the numbers as they were given, such as month 2 with day 30 or
    // month 13, so that whoever wrote the mail can find them.
    for (int id : {7, 8})
        EXPECT_TRUE(w.Logs().ContainsAt(
            LogLevel::Warning,
            fmt::format("Mail manager: mail {} has a last day that is not a date ({}-{}-{}); it "
                        "is not shown",
                        id, id == 7 ? bad.year : month13.year, id == 7 ? 2 : 13,
                        id == 7 ? 30 : month13.day)))
            << id;
    EXPECT_TRUE(game.Active("Canvas/TopBar/Mailbox/Dot"));

    // The same mails an hour before midnight of mail 1's last day, and at midnight.
    game.Restart();
    engine::LocalDateTime lastDay{tomorrow.year, tomorrow.month, tomorrow.day, 0, 0, 0};
    // With 16 January as the last day this is 23:00 on the 15th, when all four mails must still
    // show. The clock is set while the game is closed, so the next Open() decides with the new
    // time.
    game.W().Device().Clock().Set(engine::FromLocal(game.W().Device(), lastDay) -
                                  std::chrono::hours(1));
    game.Open();
    EXPECT_EQ(game.Rows(), (std::vector<int32_t>{1, 2, 3, 9}));
    game.Restart();
    // The exact boundary: at 00:00 of the last day the mail counts as ended already. Only mail 9,
    // due 400 days after the first today, is left.
    game.W().Device().Clock().Set(engine::FromLocal(game.W().Device(), lastDay));
    game.Open();
    EXPECT_EQ(game.Rows(), (std::vector<int32_t>{9}));
}

TEST(MailboxTest, InDebugModeAnotherPlayersMailShowsToo) {
    // Set before the library opens, since it is the value for the start of a run. It is static, so
    // it is put back below; otherwise the tests that follow would run in debug mode too.
    DebugManager::debugModeAtStart = true;
    MailboxWorld game;
    game.prefs.SetString("PlayerUserID", "2025ABC");
    game.Mails({game.Due(3, 1, "2025abc"), game.Due(4, 1, "2099other"), game.Due(6, -3)});
    game.Open();
    DebugManager::debugModeAtStart = false;
    EXPECT_EQ(game.Rows(), (std::vector<int32_t>{3, 4})) << "an ended mail stays ended";
}

TEST(MailboxTest, AMailIsClaimedOnceWithItsRewardsAndNeverShowsAgain) {
    MailboxWorld game;
    TestMail gift = game.Due(11, 3);
    gift.title = "A gift";
    // Four backslashes in this literal are two characters in the string, and JSON reads that pair
    // as one backslash, followed by the letter n. The details page is expected to show a real line
    // break in its place.
    gift.content = "Line one\\\\nLine two";
    gift.rewards = std::string(kGems) + ", " + kKeys;
    game.Mails({gift, game.Due(12, 3)});
    engine::HeadlessWorld& w = game.Open();
    // The balances are read before the claim, so the checks below measure what the mail adds and
    // do not depend on what a new player starts with.
    const int32_t gems = PlayerPrefManager::instance->ReadPlayerGem();
    const int32_t keys = PlayerPrefManager::instance->ReadPlayerKey();

    ASSERT_TRUE(w.Tap("Canvas/TopBar/Mailbox")) << w.LastInputError();
    EXPECT_FALSE(game.Active("Canvas/Mailbox/NoMail"));
    ASSERT_TRUE(w.Tap(game.Row(11))) << w.LastInputError();
    EXPECT_TRUE(game.Active(kDetails));
    EXPECT_EQ(game.TextOf(std::string(kDetails) + "/Title"), "A gift");
    EXPECT_EQ(game.TextOf(std::string(kDetails) + "/Content"), "Line one\nLine two");
    EXPECT_TRUE(game.Active(std::string(kDetails) + "/Rewards/Ruby"));
    EXPECT_TRUE(game.Active(std::string(kDetails) + "/Rewards/Key"));
    EXPECT_FALSE(game.Active(std::string(kDetails) + "/Rewards/Membership"));
    EXPECT_EQ(game.TextOf(std::string(kDetails) + "/Rewards/Ruby/Count"), "50");
    EXPECT_EQ(game.TextOf(std::string(kDetails) + "/Rewards/Key/Count"), "2");
    EXPECT_EQ(game.TextOf(std::string(kDetails) + "/Confirm/Label"), "Claim");

    // Called directly and not through a tap, so the checks that follow run before another frame
    // does. They would fail if the grant were put off to a later frame.
    game.Mailbox().ButtonConfirmMail();
    // The claim and the grant are written in the same frame, so one commit holds both.
    EXPECT_TRUE(PlayerPrefManager::instance->ReadMailClaimed(11));
    EXPECT_EQ(PlayerPrefManager::instance->ReadPlayerGem(), gems + 50);
    EXPECT_EQ(PlayerPrefManager::instance->ReadPlayerKey(), keys + 2);
    w.Step();
    EXPECT_FALSE(game.Active(kDetails));
    EXPECT_EQ(game.Rows(), std::vector<int32_t>{12});
    // Rows() only shows that the manager dropped the slot; this checks that the row's object has
    // left the scene as well.
    EXPECT_EQ(w.Find(game.Row(11)), nullptr);

    // Confirming the same mail again (from code) grants nothing more.
    game.Mailbox().EnableMailboxDetailsPanel(true, 11);
    game.Mailbox().ButtonConfirmMail();
    EXPECT_EQ(PlayerPrefManager::instance->ReadPlayerGem(), gems + 50);

    // After a restart the claimed mail stays away.
    game.Restart();
    game.Open();
    EXPECT_EQ(game.Rows(), std::vector<int32_t>{12});
    EXPECT_EQ(PlayerPrefManager::instance->ReadPlayerGem(), gems + 50);
}

TEST(MailboxTest, MessagesMembershipAndUnknownRewards) {
    MailboxWorld game;
    TestMail member = game.Due(21, 3);
    member.rewards = kDays;
    TestMail odd = game.Due(22, 3);
    // The unknown reward stands first, so the test also shows that leaving it out does not lose
    // the known one after it.
    odd.rewards = std::string(R"({"itemType": "Diamond", "itemCount": 9}, )") + kGems;
    TestMail message = game.Due(23, 3);
    game.Mails({member, odd, message});
    engine::HeadlessWorld& w = game.Open();
    EXPECT_TRUE(w.Logs().ContainsAt(LogLevel::Warning,
                                    "AddressableAssetData: AssetsPrefab.json: mail 22 has a reward "
                                    "of the unknown kind \"Diamond\"; it is left out"));
    EXPECT_EQ(game.Rows(), (std::vector<int32_t>{21, 22, 23}));

    // The label does not simply follow from having a reward: mail 21 grants days and still says
    // OK, as does mail 23 with nothing to grant. Only mail 22, with its gems, says Claim.
    struct Case {
        int id;
        bool ruby, membership;
        const char* label;
    } cases[] = {{21, false, true, "OK"}, {22, true, false, "Claim"}, {23, false, false, "OK"}};
    game.Mailbox().EnableMailboxPanel(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        game.Mailbox().EnableMailboxDetailsPanel(true, c.id);
        EXPECT_EQ(game.Active(std::string(kDetails) + "/Rewards/Ruby"), c.ruby);
        EXPECT_EQ(game.Active(std::string(kDetails) + "/Rewards/Membership"), c.membership);
        EXPECT_EQ(game.TextOf(std::string(kDetails) + "/Confirm/Label"), c.label);
    }
    game.Mailbox().EnableMailboxDetailsPanel(true, 21);
    EXPECT_EQ(game.TextOf(std::string(kDetails) + "/Rewards/Membership/Count"), "7");
    const auto before = PlayerPrefManager::instance->ReadMembershipExpireTime();
    game.Mailbox().ButtonConfirmMail();
    EXPECT_GT(PlayerPrefManager::instance->ReadMembershipExpireTime(), before)
        << "the days are granted with the OK label too";
    // Read again after the membership mail was confirmed, so the difference below belongs to mail
    // 22 alone: 50 for the gems and nothing for the Diamond entry.
    const int32_t gems = PlayerPrefManager::instance->ReadPlayerGem();
    game.Mailbox().EnableMailboxDetailsPanel(true, 22);
    game.Mailbox().ButtonConfirmMail();
    EXPECT_EQ(PlayerPrefManager::instance->ReadPlayerGem(), gems + 50) << "the known reward";
    // A mail that is not in the list: an empty page, and nothing granted.
    game.Mailbox().EnableMailboxDetailsPanel(true, 99);
    EXPECT_TRUE(w.Logs().ContainsAt(LogLevel::Warning, "Mail manager: Cannot find mail of id: 99"));
    // The page was last filled for mail 22. An empty title shows that the old mail's text is
    // cleared and not left standing under an ID that was not found.
    EXPECT_EQ(game.TextOf(std::string(kDetails) + "/Title"), "");
}

TEST(MailboxTest, ThePanelHintsCopyAndClose) {
    MailboxWorld game;
    engine::HeadlessWorld& w = game.Open();
    EXPECT_FALSE(game.Active("Canvas/TopBar/Mailbox/Dot")) << "no mail";
    ASSERT_TRUE(w.Tap("Canvas/TopBar/Mailbox"));
    EXPECT_TRUE(game.Active("Canvas/Mailbox/NoMail"));
    ASSERT_TRUE(w.Tap("Canvas/Mailbox/UserID/Copy")) << w.LastInputError();
    // The clipboard gets the bare ID, without the "User ID: " that the label puts before it.
    EXPECT_EQ(w.Device().Clipboard(), game.Mailbox().userID);
    EXPECT_EQ(game.TextOf("Canvas/Mailbox/UserID/Copy/Label"), "Copied!");

    // Closing the mailbox closes an open details page too.
    game.Mailbox().EnableMailboxDetailsPanel(true, -99);
    ASSERT_TRUE(game.Active(kDetails));
    // The same button opened the mailbox above, so a second tap on it closes the panel.
    ASSERT_TRUE(w.Tap("Canvas/TopBar/Mailbox"));
    EXPECT_FALSE(game.Active("Canvas/Mailbox"));
    // Asks for the page's own flag. A page that was merely hidden by its closed parent would still
    // have it set, and would come back the next time the mailbox opens.
    EXPECT_FALSE(game.Find(kDetails)->activeSelf());
}

TEST(MailboxTest, TheDebugOverrideShowsTheFirstClaimedMailOnceMore) {
    MailboxWorld game;
    game.Mails({game.Due(31, 3), game.Due(32, 3), game.Due(33, 3)});
    // The claim is kept as one preference per mail, with the ID at the end of the key. Writing it
    // before Open() stands for claims made in an earlier run.
    game.prefs.SetInt("ClaimMail_31", 1);
    game.prefs.SetInt("ClaimMail_32", 1);
    game.Open();
    EXPECT_EQ(game.Rows(), std::vector<int32_t>{33});
    // Mail 31 is tested first and uses up the override, so it shows although it is claimed. Mail
    // 32 then gets its true answer and stays hidden, and mail 33 was never claimed.
    game.Mailbox().DebugOverrideShowAllMail();
    game.W().Step();
    // The override is used up by the first claimed test it answers.
    EXPECT_EQ(game.Rows(), (std::vector<int32_t>{31, 33}));
    EXPECT_FALSE(game.Mailbox().debugShowAllMail);
}

TEST(MailboxTest, WithoutADataObjectTheMailboxIsEmpty) {
    // The plain library world is used because MailboxWorld::Open() would put a data object in
    // place. The manager must come up with empty lists when the pointer is null.
    librarytest::LibraryTestWorld game;
    AddressableManager::assetData = nullptr;
    game.OpenLibrary();
    EXPECT_TRUE(MailboxManager::instance->mailList.empty());
    EXPECT_TRUE(MailboxManager::instance->mailboxSlotList.empty());
}

}  // namespace
}  // namespace remotetest
