#pragma once
// The library's profile page: the player's profile name (editable), user ID, equipped
// avatar, frame and banner, the membership badge and the last three books read, and
// the three collection sub-pages (pictures, items, love interests). The profile shop
// and the touch-effect page open from here.
//
// Sub-pages by number: 0 the main page, 1 pictures, 2 items, 3 love interests. Closing
// the profile (the library changing page) returns it to the main page.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "playerdata/DefinitionManager.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine
class LibraryBookSlot;

class ProfileManager : public engine::SceneSingleton<ProfileManager> {
  public:
    // Editor fields.
    engine::GameObject* profileMainObj = nullptr;
    engine::GameObject* profileCGObj = nullptr;
    engine::GameObject* profileItemObj = nullptr;
    engine::GameObject* profileLoverObj = nullptr;
    engine::GameObject* profileNamePanel = nullptr;
    engine::InputField* profileNameInputField = nullptr;
    engine::Text* profileNamePlaceHolder = nullptr;
    engine::Text* profileNameText = nullptr;
    engine::Text* userIDText = nullptr;
    engine::GameObject* membershipBadgeObj = nullptr;
    engine::GameObject* membershipExpireToast = nullptr;
    engine::Text* membershipExpireToastText = nullptr;
    engine::Image* profileAvatar = nullptr;
    engine::Image* profileFrame = nullptr;
    engine::Image* profileBanner = nullptr;
    // What completing a book's pictures, items and love interests pays (every book of
    // a page pays the same).
    std::vector<DefinitionManager::Item> cgRewardItemList;
    std::vector<DefinitionManager::Item> itemRewardItemList;
    std::vector<DefinitionManager::Item> LoverRewardItemList;
    // One tile per place of the read history, most recent first, and what shows
    // when none of them has a book.
    std::vector<LibraryBookSlot*> bookHistorySlotList;
    engine::GameObject* noHistoryHint = nullptr;
    float membershipExpireToastSeconds = 2;

    bool membershipExpireToastRunning = false;
    int32_t currentProfileStat = 0;

    // Shows or hides the page (and closes the touch-effect page either way).
    void EnableProfilePanel(bool _stat);
    void ChangeProfileState(int32_t _stat);
    void ButtonProfileMainPage() { ChangeProfileState(0); }
    void ButtonProfileCG() { ChangeProfileState(1); }
    void ButtonProfileItem() { ChangeProfileState(2); }
    void ButtonProfileLover() { ChangeProfileState(3); }

    // Shows the equipped avatar, frame and banner. One the shop does not list, or one
    // the player does not own (a removed unlock, an edited save), shows the first
    // item everyone owns instead; the stored choice is left as it is.
    void UpdateProfileItemDisplay();
    void UpdateBookHistoryData();
    void UpdateMembershipStatus();

    // The typed name follows the profile-name rule (ProfileName.h).
    bool InputFieldValidateName() const;
    void ButtonChangeName();
    void ButtonCloseChangeNamePanel() { EnableProfileNamePanel(false); }
    void EnableProfileNamePanel(bool _stat);
    // Saves a valid name (without the spaces around it) and shows it; otherwise empties
    // the input and says what is wrong in its placeholder. The panel stays open then.
    void ButtonConfirmName();
    void ButtonProfileShop();
    void ButtonTouchEffect();
    void ButtonMembershipBadge() { EnableMembershipExpireToast(); }
    // Shows the membership's expiry for a while; does nothing while it shows, or
    // without an active membership.
    void EnableMembershipExpireToast();

    // The name to show for a stored profile name: the name itself when it follows the
    // rule, otherwise "Player" (logged), so a damaged save shows something readable.
    static std::string ShownProfileName(std::string_view stored);

  protected:
    void Start() override;

  private:
    std::string UserID() const;
    engine::Routine IEMembershipExpireToast(std::string text);
};
