/*
 * Checks the preference helper against the raw stored keys, so that the defaults, the key numbers
 * and the survival of the install id stay as they are. The steps build on each other: one value is
 * stored first, then defaults, then everything is cleared and filled again.
 */
#include <regex>

#include "DataTestSupport.h"
#include "data/save/PlayerPrefsHelper.h"

namespace sv {
namespace {

class PlayerPrefsHelperTest : public test::DataTest {};

TEST_F(PlayerPrefsHelperTest, DefaultsAreWrittenOnceAndClearKeepsTheInstallId) {
    using P = PlayerPrefsHelper::PrefType;
    EXPECT_FALSE(PlayerPrefsHelper::GetBool(P::EnableMusic));
    // Stores 0 because the default is 1; otherwise an overwritten value would look the same.
    PlayerPrefsHelper::SetInt(P::EnableMusic, 0);
    PlayerPrefsHelper::SetDefaultValuesIfNotExists(2);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("playerPrefKey_100", -1), 0) << "a stored value survives";
    EXPECT_EQ(PlayerPrefs::GetInt("playerPrefKey_200", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("playerPrefKey_300", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("playerPrefKey_400", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("playerPrefKey_800", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("playerPrefKey_900", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("playerPrefKey_1100", -1), 0);
    for (const char* absent : {"playerPrefKey_500", "playerPrefKey_600", "playerPrefKey_700", "playerPrefKey_1000"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(absent)) << absent;
    }
    std::string id = PlayerPrefsHelper::GetUniqueUserID();
    // The form of a version 4 UUID, with a 4 opening the third group and 8, 9, a or b the fourth.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    PlayerPrefsHelper::ClearPrefs();
    EXPECT_FALSE(PlayerPrefsHelper::ExistsKey(P::EnableMusic));
    EXPECT_EQ(PlayerPrefsHelper::GetUniqueUserID(), id);
    PlayerPrefsHelper::SetDefaultValuesIfNotExists();
    EXPECT_TRUE(PlayerPrefsHelper::GetBool(P::EnableMusic));
}

}  // namespace
}  // namespace sv
