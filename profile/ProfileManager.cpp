/*
 * Runs the profile page: the name, the equipped cosmetics, the recently read books, the collection
 * pages, the rename panel and the membership toast. Start fills in the name, books and cosmetics,
 * while the user ID and membership badge are refreshed by EnableProfilePanel. Lasting data comes
 * from PlayerPrefManager and is not cached here; what this class keeps is the collection page that
 * is open and whether the toast is running. Managers and scene objects are tested for null before
 * use, so a scene lacking some of them still shows the rest.
 */
#include "profile/ProfileManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "library/LibraryBookSlot.h"
#include "playerdata/DateTimeManager.h"
#include "playerdata/MembershipManager.h"
#include "playerdata/PlayerPrefManager.h"
#include "profile/ProfileName.h"
#include "profile/ProfileShopManager.h"
#include "profile/ProfileText.h"
#include "profile/TouchEffectDisplayManager.h"
#include "rewards/MailboxManager.h"
#include "story/LanguageManager.h"

namespace {
constexpr std::string_view kDefaultProfileName = "Player";
// Marks a history place without a book. It also stands in when there is no store, so every tile is
// then hidden.
constexpr int32_t kNoBook = -1;
}  // namespace

void ProfileManager::Start() {
    if (PlayerPrefManager* store = PlayerPrefManager::instance)
        if (profileNameText) profileNameText->text = ShownProfileName(store->ReadProfileName());
    UpdateBookHistoryData();
    UpdateProfileItemDisplay();
}

// Runs a stored name through the same check as a newly typed one. A name that fails is replaced on
// screen only; nothing is written back to the store.
std::string ProfileManager::ShownProfileName(std::string_view stored) {
    const ProfileName::Check check = ProfileName::Validate(stored);
    if (check.valid()) return check.name;
    engine::LogWarning("ProfileManager: the stored profile name is not shown: {}; \"{}\" instead",
                       ProfileName::Reason(check), kDefaultProfileName);
    return std::string(kDefaultProfileName);
}

// Opens or closes the page. The touch effect panel is closed in both cases, so it is never left
// over the page. Closing also resets the collection page and the rename panel, so the next opening
// starts from the plain profile.
void ProfileManager::EnableProfilePanel(bool _stat) {
    if (TouchEffectDisplayManager::instance)
        TouchEffectDisplayManager::instance->EnableTouchEffectPanel(false);
    if (profileMainObj) profileMainObj->SetActive(_stat);
    if (userIDText) userIDText->text = LanguageManager::ReadText("Mail_UserID") + ": " + UserID();
    if (_stat) {
        UpdateMembershipStatus();
    } else {
        ChangeProfileState(0);
        EnableProfileNamePanel(false);
    }
}

// Gives the stored ID, or the one the mailbox makes when there is none yet. The result is empty if
// neither can supply it.
std::string ProfileManager::UserID() const {
    PlayerPrefManager* store = PlayerPrefManager::instance;
    std::string id = store ? store->ReadUserID() : std::string();
    // The mailbox makes the ID when the library starts; should the profile be asked
    // first, the mailbox makes it now, by its own rule.
    if (id.empty() && MailboxManager::instance) {
        MailboxManager::instance->RetrieveUserID();
        id = MailboxManager::instance->userID;
    }
    return id;
}

// Shows one collection page: 1 for pictures, 2 for items, 3 for love interests, and 0 for none.
// All pages are hidden before one is shown, so going from 1 to 3 can't leave two open. An unknown
// number is logged and leaves them all hidden.
void ProfileManager::ChangeProfileState(int32_t _stat) {
    if (_stat == currentProfileStat) return;
    currentProfileStat = _stat;
    for (engine::GameObject* page : {profileCGObj, profileItemObj, profileLoverObj})
        if (page) page->SetActive(false);
    switch (_stat) {
        case 0:
            break;
        case 1:
            if (profileCGObj) profileCGObj->SetActive(true);
            break;
        case 2:
            if (profileItemObj) profileItemObj->SetActive(true);
            break;
        case 3:
            if (profileLoverObj) profileLoverObj->SetActive(true);
            break;
        default:
            engine::LogWarning("ProfileManager: nav incorrect stat number: {}", _stat);
            break;
    }
}

// Puts the equipped avatar, frame and banner on the page. The shop manager is asked first for what
// to show; without one in the scene, the stored choice is read directly.
void ProfileManager::UpdateProfileItemDisplay() {
    struct Shown {
        engine::Image* image;
        ProfileShopKind kind;
    };
    for (const Shown& s : {Shown{profileAvatar, ProfileShopKind::Avatar},
                           Shown{profileFrame, ProfileShopKind::Frame},
                           Shown{profileBanner, ProfileShopKind::Banner}}) {
        if (!s.image) continue;
        const std::string name = ProfileShopManager::instance
                                     ? ProfileShopManager::instance->EquippedItemToShow(s.kind)
                                     : profileshop::ReadEquipped(s.kind);
        // A missing picture keeps the image's stand-in rather than going blank.
        if (auto sprite = profileshop::ItemSprite(name, s.kind)) s.image->sprite = *sprite;
    }
}

// Tile i shows history place i. A null tile is skipped without shifting the others, so tile 2
// still shows place 2 when tile 1 is missing.
void ProfileManager::UpdateBookHistoryData() {
    PlayerPrefManager* store = PlayerPrefManager::instance;
    bool anyShown = false;
    for (size_t i = 0; i < bookHistorySlotList.size(); ++i) {
        LibraryBookSlot* slot = bookHistorySlotList[i];
        if (!slot) continue;
        const int32_t bookID =
            store ? store->ReadBookReadHistory(static_cast<int32_t>(i)) : kNoBook;
        if (bookID == kNoBook) {
            slot->Object().SetActive(false);
            continue;
        }
        // Must come before AssignBookData, which may hide the tile again; the other way round, an
        // unknown book would be left showing.
        slot->Object().SetActive(true);
        // A book the catalogue does not know hides its tile again (logged there).
        slot->AssignBookData(bookID);
        // Reads the tile's state after the assignment, so a history made up only of unknown books
        // still brings up the hint.
        anyShown = anyShown || slot->Object().activeSelf();
    }
    if (noHistoryHint) noHistoryHint->SetActive(!anyShown);
}

// Without a membership manager the player counts as having no membership and the badge is hidden.
void ProfileManager::UpdateMembershipStatus() {
    const bool active =
        MembershipManager::instance && MembershipManager::instance->ReadMembershipActive();
    if (membershipBadgeObj) membershipBadgeObj->SetActive(active);
}

// Applies the rule ButtonConfirmName applies on saving. Without an input field the answer is
// false.
bool ProfileManager::InputFieldValidateName() const {
    return profileNameInputField && ProfileName::Validate(profileNameInputField->text()).valid();
}

void ProfileManager::ButtonChangeName() {
    EnableProfileNamePanel(true);
}

// Each opening starts with an empty field and the usual placeholder, which also replaces a refusal
// text ButtonConfirmName may have left there. Closing only hides the panel.
void ProfileManager::EnableProfileNamePanel(bool _stat) {
    if (profileNamePanel) profileNamePanel->SetActive(_stat);
    if (!_stat) return;
    if (profileNameInputField) profileNameInputField->SetText("");
    if (profileNamePlaceHolder)
        profileNamePlaceHolder->text = LanguageManager::ReadText("Profile_ProfileName_Placeholder");
}

void ProfileManager::ButtonConfirmName() {
    // A second tap in the frame that closed the panel must not save again.
    if (profileNamePanel && !profileNamePanel->activeSelf()) return;
    // A missing input field is checked as an empty name, so the code below needs no case of its
    // own for it.
    const ProfileName::Check check =
        ProfileName::Validate(profileNameInputField ? profileNameInputField->text() : "");
    if (!check.valid()) {
        engine::LogInfo("ProfileManager: the profile name is refused: {}",
                        ProfileName::Reason(check));
        // The reason is shown in the placeholder, which is visible only while the field is empty,
        // so the refused text has to go first. The panel stays open for another try.
        if (profileNameInputField) profileNameInputField->SetText("");
        if (profileNamePlaceHolder)
            profileNamePlaceHolder->text = LanguageManager::ReadText(
                check.verdict == ProfileName::Verdict::Characters ? "Profile_ProfileName_Characters"
                                                                  : "Profile_ProfileName_Invalid");
        return;
    }
    PlayerPrefManager* store = engine::Required<PlayerPrefManager>(
        "ProfileManager: no PlayerPrefManager, the profile name is not saved");
    // Leaves before the shown name changes and the panel closes, so the page never shows a new
    // name that was not saved.
    if (!store) return;
    // One write of the whole name: it is saved with the frame, never in part.
    store->SaveProfileName(check.name);
    if (profileNameText) profileNameText->text = check.name;
    EnableProfileNamePanel(false);
}

void ProfileManager::ButtonProfileShop() {
    if (ProfileShopManager::instance) ProfileShopManager::instance->EnableProfileShopPanel(true, 0);
}

void ProfileManager::ButtonTouchEffect() {
    if (TouchEffectDisplayManager::instance)
        TouchEffectDisplayManager::instance->EnableTouchEffectPanel(true);
}

// Shows for a while until when the membership runs. It does nothing while an earlier toast is up,
// or when the membership is not active or there is no store to read the expiry from.
void ProfileManager::EnableMembershipExpireToast() {
    if (membershipExpireToastRunning) return;
    if (!MembershipManager::instance || !MembershipManager::instance->ReadMembershipActive())
        return;
    PlayerPrefManager* store = PlayerPrefManager::instance;
    if (!store) return;
    const std::string expiry = DateTimeManager::FormatShortDate(store->ReadMembershipExpireTime());
    StartRoutine(IEMembershipExpireToast(
        profiletext::Fill(LanguageManager::ReadText("Profile_MembershipToast"), {expiry})));
}

// Takes the text by value because the coroutine outlives the call that starts it; a reference to
// the caller's temporary would dangle. The running flag stays up through the wait, which keeps a
// second toast from starting and being hidden early by the first.
engine::Routine ProfileManager::IEMembershipExpireToast(std::string text) {
    membershipExpireToastRunning = true;
    if (membershipExpireToastText) membershipExpireToastText->text = std::move(text);
    if (membershipExpireToast) membershipExpireToast->SetActive(true);
    co_await engine::WaitSeconds(membershipExpireToastSeconds);
    if (membershipExpireToast) membershipExpireToast->SetActive(false);
    membershipExpireToastRunning = false;
}
