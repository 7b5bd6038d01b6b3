#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/car/CarParts.h"
#include "data/car/CarSkill.h"
#include "data/catalogue/AssetBundleConfig.h"
#include "data/economy/Currency.h"

namespace sv {

/// A car's maker.
struct CarBrandData {
    std::string ident;
    std::string brandName;
    std::string logo;  ///< Name of the logo picture.
};

/// A car's class; opponents also come from its neighbours.
struct CarClassData {
    std::string ident;
    std::string className;  ///< Also the analytics parameter "car_class".
    const CarClassData* previousClass = nullptr;
    const CarClassData* nextClass = nullptr;
};

/// One paint of a car, with the bundle that holds its model and picture.
class CarSkin {
public:
    std::string ident;
    std::string keyName;
    int order = 0;
    std::string defaultWheelsIdent;
    bool useDefaultWheelOnNonPurchasedPreview = false;
    RarityType rarity = RarityType::Common;
    bool containsPicture = false;
    bool isPictureAvailableForLoadingScreen = false;
    AssetBundleConfig bundleConfig;
    std::string lookIdent;  ///< The livery of the car's visual model that draws this skin.

    static std::string GetSnapshotsBundleName() { return "carsnapshots"; }
    std::string GetSnapshotAssetName() const { return ident + "Snapshot"; }
    std::string GetShopOfferSnapshotAssetName() const { return ident + "ShopOfferSnapshot"; }
    /// The lower-cased ident.
    std::string GetModelAssetName() const;
    std::string GetPictureAssetName() const { return "picture" + GetModelAssetName(); }
    static std::string GetBundleGroup() { return "carmodel"; }
    const std::string& GetBundleName() const { return bundleConfig.bundleName; }
};

/// A wheel set.
struct CarWheelData {
    static constexpr const char* GROUPWHEELS = "wheels";

    std::string ident;
    std::string keyName;
    RarityType rarity = RarityType::Common;
    std::string snapshotAssetName;
    std::string lookIdent;  ///< The wheel style that draws the set.

    static std::string GetBundleName() { return "wheels"; }
    static std::string GetBundleGroup() { return GROUPWHEELS; }
};

/// The design record of a car model.
class CarData {
public:
    using CarSkin = sv::CarSkin;

    std::string ident;
    const CarBrandData* brand = nullptr;
    std::string modelName;
    std::string modelIdent;  ///< The visual model whose liveries its skins wear.
    const CarClassData* carClass = nullptr;
    bool electricEngine = false;
    CurrencyValue purchasePrice;
    std::vector<CarSkillValue> baseSkills;
    std::vector<CarCorePartLevelPath> coreParts;
    std::vector<CarTuningPartLevelPath> tuningParts;
    std::vector<std::unique_ptr<CarSkin>> skins;
    std::vector<const CarWheelData*> wheels;
    std::string defaultSnapshotAssetName;
    std::vector<std::string> skinsOnPurchase;  ///< The first one is the default skin.
    std::vector<std::string> wheelsOnPurchase;

    /// The first ident of `skinsOnPurchase`; "" when it is empty.
    std::string GetDefaultSkinIdent() const;
    /// The skin with that ident; else, when asked and the ident is not already the default, the default skin.
    const CarSkin* GetSkinBySkinIdent(const std::string& skinIdent, bool returnsDefaultIfNull) const;
    const CarSkin* GetDefaultSkin() const { return GetSkinBySkinIdent(GetDefaultSkinIdent(), true); }
    /// The car's wheels of that ident; else, when asked, the given skin's default wheels.
    const CarWheelData* GetWheelDataByWheelIdent(const std::string& wheelIdent, const CarSkin* carSkin,
                                                 bool returnDefaultIfNull) const;
    const CarSkillValue* GetBaseSkillValue(CarSkillType type) const;
    int GetBaseSkillValueQuantity(CarSkillType type) const;
    const CarCorePartLevelPath* GetCarCorePartLevelPathFromIdent(const std::string& ident) const;
    const CarTuningPartLevelPath* GetCarTuningPartLevelPathFromIdent(const std::string& ident) const;
    std::vector<const CarCorePartLevelPath*> GetCarCorePartLevelPathsUsingASkill(CarSkillType type) const;
    std::vector<const CarTuningPartLevelPath*> GetCarTuningPartLevelPathsUsingASkill(CarSkillType type) const;
    /// The distinct skills of the core (true) or tuning (false) parts, in order of first occurrence.
    std::vector<CarSkillType> GetSkillListByParts(bool skillsFromCoreParts) const;
    /// The same, sorted by each skill's display order.
    std::vector<CarSkillType> GetSkillListByPartsOrdered(bool skillsFromCoreParts) const;
    /// Base value plus the last level of every core part and/or tuning part.
    CarSkillValue GetMaxSkillValueByType(CarSkillType type, bool includeCoreParts, bool includeTuningParts) const;
    std::string GetFullModelName() const;
    /// The skins that can be shown without a download, in list order.
    std::vector<const CarSkin*> GetDownloadedSkins() const;

    const CarWheelData* GetRandomWheels() const;
    const CarSkin* GetRandomSkinDownloaded() const;
    const CarSkin* GetRandomSkin() const;
    const CarSkin* GetRandomSkinWithAPicture(bool availableForLoadingScreen) const;

    static std::string GetSoundDataBundleName() { return "audioenginebundle"; }
    static std::string GetSoundDataBundleGroup() { return "carmodel"; }
    /// The ident with every "Car" replaced by "CarSound", lower-cased.
    std::string GetSoundDataAssetName() const;
    /// The folder "CarSnapshots" in the data folder, created when missing.
    static std::string GetOrCreateSnapshotFolder();
    static std::string GetSnapshotPath(const std::string& ident);
    std::string GetSnasphotPath() const { return GetSnapshotPath(ident); }
};

}  // namespace sv
