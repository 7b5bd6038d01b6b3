#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "data/economy/Currency.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class ButtonCommon;
class CarData;
class CarStats;
class CarTuningPartStats;
class Dropdown;
class GameObject;
class GridLayoutGroup;
class Image;
class InputField;
class Label;
class Text;
class Toggle;
class Window;
struct CarTuningPartLevelPath;

/// The developer window of the menu: edits the progress directly, for testing (currencies, league points, the cup
/// conveyor belt, cars, skins, wheels, blueprints, chests, the cups chest, clearing all data) and switches test
/// play, which decides whether the menu's Play builds bot cups or asks the backend for ghosts. Offered only in
/// development builds, from the menu header.
class WindowDeveloper : public WindowConstraint {
public:
    /// Row and marker colours by ownership (red, green, blue, alpha).
    static constexpr glm::vec4 LOCKED_COLOR{0.70f, 0.31f, 0.31f, 1.0f};
    static constexpr glm::vec4 UNLOCKED_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 PURCHASED_COLOR{0.66f, 0.93f, 0.65f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    static constexpr const char* kChestCommon = "ChestCommon";
    static constexpr const char* kChestRare = "ChestRare";
    static constexpr const char* kChestEpic = "ChestEpic";
    static constexpr const char* kPurchaseContext = "Developer";

    // Controls of the window's template.
    Ref<InputField> currencyInputField;
    Ref<Dropdown> carsDropdown;
    Ref<Dropdown> skinsDropdown;
    Ref<Dropdown> wheelsDropdown;
    Ref<Dropdown> tuningPartsDropdown;
    /// The markers: the image of each list that shows the selected entry's ownership colour.
    Ref<Image> carsMarker;
    Ref<Image> skinsMarker;
    Ref<Image> wheelsMarker;
    Ref<GridLayoutGroup> grid;
    Ref<Label> blueprintsLabel;
    Ref<GameObject> ironChestButton;
    Ref<GameObject> silverChestButton;
    Ref<GameObject> goldChestButton;
    Ref<GameObject> unavailableSlotsLabel;
    Ref<InputField> leaguePointsInputField;
    Ref<Label> currentLeaguePointsLabel;
    Ref<Label> targetLeaguePointsLabel;
    Ref<Label> conveyorBeltIndexLabel;
    Ref<GameObject> cupChestAddButton;
    Ref<GameObject> cupChestRemoveButton;
    Ref<GameObject> cupChestRestoreButton;
    Ref<Label> cupChestLabel;
    Ref<Toggle> testPlayToggle;

    /// A 32-bit signed decimal whole number with an optional sign and surrounding blanks; nothing otherwise.
    static std::optional<int> ParseAmount(std::string_view text);

    void AddSoftCurrency() { AddCurrency(CurrencyType::Soft); }
    void AddHardCurrency() { AddCurrency(CurrencyType::Hard); }
    void AddScrapCurrency() { AddCurrency(CurrencyType::Scrap); }
    void SetSoftCurrency() { SetCurrency(CurrencyType::Soft); }
    void SetHardCurrency() { SetCurrency(CurrencyType::Hard); }
    void SetScrapCurrency() { SetCurrency(CurrencyType::Scrap); }
    void AddLeaguePoints();
    void MoveConveyorBeltIndex();
    void UnlockCar();
    void UnlockAllCars();
    void PurchaseCar();
    void PurchaseAllCars();
    void UnlockAndPurchaseAll();
    /// Every car unlocked and bought with all its skins and wheels, every tuning part filled with the blueprints
    /// it can still use; saves once. Needs no window.
    static void StaticUnlockAndPurchaseAll();
    void PurchaseSkin();
    void PurchaseWheels();
    void PurchaseAllSkins();
    void PurchaseAllWheels();
    void AddBlueprint();
    void RemoveBlueprint();
    void AddChestCommon() { AddChest(kChestCommon); }
    void AddChestRare() { AddChest(kChestRare); }
    void AddChestEpic() { AddChest(kChestEpic); }
    void CupChestsAdd();
    void CupChestsRemove();
    void CupChestsRestore();
    void RateUs();
    void ClearData() { ClearData(true); }
    void ClearDataAndTutorial() { ClearData(false); }

    void OnCarsDropdownValueChanged(int value);
    void OnSkinsDropdownValueChanged(int value);
    void OnWheelsDropdownValueChanged(int value);
    void OnTuningPartsDropdownValueChanged(int value);

    /// Ownership colours of the entries of the three lists (the skin and wheel ones against the selected car).
    glm::vec4 GetCarColorFromIdent(const std::string& ident) const;
    glm::vec4 GetSkinColorFromIdent(const std::string& ident) const;
    glm::vec4 GetWheelsColorFromIdent(const std::string& ident) const;

    /// Sizes the grid's cells: three columns and two rows fill it.
    void SizeGridCells();

    void Start() override;
    void Update() override;

private:
    void AddCurrency(CurrencyType type);
    void SetCurrency(CurrencyType type);
    void AddChest(const char* chestIdent);
    void ClearData(bool markTutorialComplete);

    void FillCars();
    void FillCarDetails();
    void RefreshCarMarker();
    void RefreshSkinMarker();
    void RefreshWheelsMarker();
    void RefreshMarkers();
    void RefreshBlueprintsLabel();

    std::string SelectedOption(const Dropdown* dropdown) const;
    CarStats* SelectedCarStats() const;
    const CarData* SelectedCarData() const;
    /// The selected part's stats and level path; both null unless the car has both.
    std::pair<CarTuningPartStats*, const CarTuningPartLevelPath*> SelectedTuningPart() const;
    static void SaveLocal();

    glm::vec2 _gridSizeSeen{0.0f};
};

/// Colours one row of an open list of the developer window by the ownership of its entry, every frame.
class WindowDeveloperDropdownItem : public Component {
public:
    enum class Type { Car, Skin, Wheel, Other };

    Type type = Type::Other;
    Ref<Text> label;
    Ref<Image> background;
    Ref<WindowDeveloper> window;

    void Update() override;
};

/// Reloads the game from its first scene when the first message window closes after the data was cleared. It
/// lives beside the event hub, so it outlasts the developer window and ends with the hub.
class ClearDataReload : public Component {
public:
    void ReloadAfterClearData(Window* window);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace sv
