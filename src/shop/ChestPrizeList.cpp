/*
 * Writes a chest's contents into a window as lines of rich text, either as guaranteed prizes
 * sorted into groups or as a list of odds. Both fill methods clear their containers, walk the
 * chest's prize entries, build a text for each line and pass it to AddLine, which copies the label
 * prefab. The text helpers take the wording from localisation and the colour from the rarity
 * catalogue.
 */
#include "shop/ChestPrizeList.h"

#include <fmt/format.h>

#include "core/ColorConverter.h"
#include "data/catalogue/InventoryData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopPictures.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"

namespace sv {

std::string FormatLocalized(const std::string& key, const std::string& argument) {
    std::string text = LocalizationUtil::Get(key);
    // The search resumes behind the inserted text, so an argument that itself contains "{0}"
    // cannot loop forever. For "a{0}b{0}" and "FF" the first hit is at 1, and the next search
    // starts at 3.
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + argument.size())) {
        text.replace(at, 3, argument);
    }
    return text;
}

// Falls back to white when the catalogue or the rarity is missing, so the text still gets a valid
// colour.
std::string RarityHex(RarityType rarity) {
    const InventoryData* inventory = InventoryData::instance();
    const RarityData* data = inventory ? inventory->GetRarityByType(rarity) : nullptr;
    return ColorConverter::ColorToHex(data ? data->color : glm::vec4(1.0f));
}

namespace {

std::string Sized(const std::string& number) {
    return RichText::Create(number)
        .SetSize(ChestPrizeList::kNumberSizePercent, RichText::SizeFormat::Percentage)
        .ToString();
}

// Returns null for types without a text, Legendary blueprints among them. Callers must test the
// result or pass one of these three types.
const char* BlueprintsKey(PrizeType type) {
    switch (type) {
        case PrizeType::CommonBlueprints: return "WindowShopItemInfoChestGuaranteedCommonBlueprints";
        case PrizeType::RareBlueprints: return "WindowShopItemInfoChestGuaranteedRareBlueprints";
        case PrizeType::EpicBlueprints: return "WindowShopItemInfoChestGuaranteedEpicBlueprints";
        default: return nullptr;
    }
}

void ShowGroup(const Ref<RectTransform>& header, const Ref<RectTransform>& body, bool shown) {
    if (RectTransform* h = header.Get()) h->gameObject().SetActive(shown);
    if (RectTransform* b = body.Get()) b->gameObject().SetActive(shown);
}

}  // namespace

std::string ChestPrizeList::BlueprintsLine(PrizeType type, int quantity) {
    const char* key = BlueprintsKey(type);
    if (!key) return {};
    RarityType rarity = PrizeValue::Blueprint::GetRarityFromPrizeValueType(type);
    return "x" + Sized(std::to_string(quantity)) + " " + FormatLocalized(key, RarityHex(rarity));
}

std::string ChestPrizeList::SkinOrWheelsLine(bool wheels, RarityType rarity, bool withCount) {
    // The key is put together from parts: a rarity string of "Rare" with wheels gives
    // "WindowShopItemInfoChestGuaranteedRareWheels". A new rarity therefore needs matching
    // localisation keys for both endings.
    std::string key = "WindowShopItemInfoChestGuaranteed" + RarityData::GetStringFromRarityType(rarity) +
                      (wheels ? "Wheels" : "Skin");
    std::string text = FormatLocalized(key, RarityHex(rarity));
    return withCount ? "x" + Sized("1") + " " + text : text;
}

std::string ChestPrizeList::Percent(float probability) {
    // The general format keeps six significant digits and drops trailing zeros, which hides float
    // noise: 0.05f times 100 is about 5.00000007 and prints as "5%".
    return fmt::format("{:g}%", static_cast<double>(probability) * 100.0);
}

void ChestPrizeList::AddLine(RectTransform& container, const std::string& text, float fontSize) {
    GameObject* original = labelPrefab.Get();
    if (!original) return;
    GameObject& copy = GameObject::Instantiate(*original, &container);
    // Activates the copy, so the prefab itself may stay inactive.
    copy.SetActive(true);
    if (Label* label = copy.GetComponent<Label>()) {
        label->SetWrapping(false);
        label->SetFontSize(fontSize);
        label->SetText(text);
    }
}

void ChestPrizeList::FillGuaranteed(const ChestData& chest, bool isPurchased) {
    bool currencies = false;
    bool blueprints = false;
    bool skins = false;
    bool wheels = false;
    // The same window can be filled more than once, and without this the old lines would stay
    // above the new ones.
    for (const Ref<RectTransform>* body :
         {&currenciesContainer, &blueprintsContainer, &skinsContainer, &wheelsContainer}) {
        if (RectTransform* b = body->Get()) ShopPictures::Clear(*b);
    }
    for (const ChestPrizeData& entry : chest.prizeDatas) {
        PrizeValue prize;
        // The prize is filled in by the call and is read only when that succeeds. An entry that
        // guarantees nothing for this kind of chest adds no line and does not show its group.
        if (!entry.GetGuaranteedPrize(isPurchased, prize)) continue;
        switch (prize.type) {
            case PrizeType::SoftCurrency:
            case PrizeType::HardCurrency:
                // The flag is set even when the container is unassigned, so the header's
                // visibility depends on the chest alone.
                currencies = true;
                if (RectTransform* body = currenciesContainer.Get())
                    AddLine(*body, prize.currencyValue.AsText(CurrencyFormat::Spaced), lineFontSize);
                break;
            case PrizeType::CommonBlueprints:
            case PrizeType::RareBlueprints:
            case PrizeType::EpicBlueprints:
                blueprints = true;
                if (RectTransform* body = blueprintsContainer.Get())
                    AddLine(*body, BlueprintsLine(prize.type, prize.blueprint.quantity), lineFontSize);
                break;
            // There is no text for this type, so BlueprintsLine would only return an empty string.
            case PrizeType::LegendaryBlueprints: blueprints = true; break;
            case PrizeType::Skin:
                skins = true;
                if (RectTransform* body = skinsContainer.Get())
                    AddLine(*body, SkinOrWheelsLine(false, prize.skin.rarityType, true), lineFontSize);
                break;
            case PrizeType::CarWheel:
                wheels = true;
                if (RectTransform* body = wheelsContainer.Get())
                    AddLine(*body, SkinOrWheelsLine(true, prize.carWheel.rarityType, true), lineFontSize);
                break;
            default: break;
        }
    }
    // Groups are switched after the loop because several entries can feed the same one, and a
    // group left over from an earlier chest has to be hidden.
    ShowGroup(currenciesHeader, currenciesContainer, currencies);
    ShowGroup(blueprintsHeader, blueprintsContainer, blueprints);
    ShowGroup(skinsHeader, skinsContainer, skins);
    ShowGroup(wheelsHeader, wheelsContainer, wheels);
}

// Works from the entry's own type and not from a drawn prize. Currencies and blueprints get one
// line with the summed probability of their list, while skins and wheels get a line per candidate.
void ChestPrizeList::FillOdds(const ChestData& chest, bool isPurchased) {
    RectTransform* body = oddsContainer.Get();
    if (!body) return;
    ShopPictures::Clear(*body);
    auto line = [&](const std::string& text, float probability) {
        AddLine(*body,
                text + "   " +
                    RichText::Create(Percent(probability))
                        .SetSize(kNumberSizePercent, RichText::SizeFormat::Percentage)
                        .ToString(),
                oddsFontSize);
    };
    for (const ChestPrizeData& entry : chest.prizeDatas) {
        switch (entry.type) {
            case PrizeType::SoftCurrency:
                line(LocalizationUtil::Get("WindowShopItemInfoChestExtraInfoSoft"),
                     ProbabilityUtil::GetTotalProbability(entry.softCurrencyProbabilities));
                break;
            case PrizeType::HardCurrency:
                // Hard currency odds are left out for purchased chests.
                if (isPurchased) break;
                line(LocalizationUtil::Get("WindowShopItemInfoChestExtraInfoHard"),
                     ProbabilityUtil::GetTotalProbability(entry.hardCurrencyProbabilities));
                break;
            case PrizeType::CommonBlueprints:
            case PrizeType::RareBlueprints:
            case PrizeType::EpicBlueprints: {
                RarityType rarity = PrizeValue::Blueprint::GetRarityFromPrizeValueType(entry.type);
                // The key cannot be null here because the case labels match those of
                // BlueprintsKey. Adding a type to one switch without the other would build a
                // string from a null pointer.
                line(FormatLocalized(BlueprintsKey(entry.type), RarityHex(rarity)),
                     ProbabilityUtil::GetTotalProbability(*entry.BlueprintList(entry.type)));
                break;
            }
            case PrizeType::Skin:
                // Asks for the text without its "x1", since these are chances and not amounts.
                for (const auto& candidate : entry.skinProbabilities)
                    line(SkinOrWheelsLine(false, candidate.rarity, false), candidate.probability);
                break;
            case PrizeType::CarWheel:
                for (const auto& candidate : entry.carWheelProbabilities)
                    line(SkinOrWheelsLine(true, candidate.rarity, false), candidate.probability);
                break;
            default: break;
        }
    }
}

}  // namespace sv
