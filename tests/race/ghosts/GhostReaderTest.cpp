// The reader against streams laid out by hand, record by record, from the published grammar: other valid layouts
// than our writer's must read, and each kind of damage must be refused for its own reason.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GhostTestSupport.h"
#include "race/ghosts/GhostStreamReader.h"
#include "race/ghosts/Gzip.h"
#include "race/ghosts/RaceRecordLoader.h"

namespace sv {
namespace {

// The builder's default library name, and the assembly named inside every name ListOf makes.
// Changing Ghost::library alters just the library record, so the list names in that stream still
// carry this one.
const std::string kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Gives the list's class name with its element's full assembly name between double brackets:
// "RaceRecord+Tick" becomes "System.Collections.Generic.List`1[[RaceRecord+Tick, Assembly-CSharp,
// ...]]". The same text serves as a member's class name and as the name in the list's own class
// record, so the two agree.
std::string ListOf(const std::string& element) {
    return "System.Collections.Generic.List`1[[" + element + ", " + kLibrary + "]]";
}

// Record, type and primitive codes of the grammar.
enum : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kSystemClassMT = 4,
    kClassMT = 5,
    kString = 6,
    kBinaryArray = 7,
    kReference = 9,
    kNull = 10,
    kEnd = 11,
    kLibraryRecord = 12,
    kNulls256 = 13,
    kNulls = 14,
};
// These codes decide what Class() adds for a member after the type bytes: one primitive byte,
// nothing for a string, a class name for a system class, and a class name with a library id for
// any other class.
enum : std::uint8_t { kPrimitive = 0, kTypeString = 1, kSystemClass = 3, kClass = 4 };
// Which primitive a kPrimitive member holds. The damage case that declares timestamp as kInt32
// expects this number back in the message, "primitive type 8".
enum : std::uint8_t { kBoolean = 1, kInt32 = 8, kSingle = 11 };

// One column of a class description. It holds no value: the values follow the class record, in the
// order of its members. Fields that the type code does not call for are ignored by Class().
struct Member {
    std::string name;
    std::uint8_t type;
    std::uint8_t primitive = 0;
    std::string className;
    // Written for kClass members alone. The default is the id that Library() and Class() use too,
    // so a stream that declares its library under another id has to overwrite it in each such
    // member.
    std::int32_t library = 2;
};

/// Writes records byte by byte.
class StreamBuilder {
public:
    StreamBuilder& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Lowest byte first, whatever the byte order of the machine: 300 becomes 2C 01 00 00. The cast
    // to unsigned comes before the shift, so a negative id such as -1 gives four FF bytes.
    StreamBuilder& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The bits of the float are copied unchanged, which lets the tests write NaN and infinity and
    // compare the finite values they read back for exact equality.
    StreamBuilder& F32(float v) { return I32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
    // The length goes first, seven bits at a time from the low end, with the high bit set while
    // more follow. A length of 200 becomes C8 01. The loop runs at least once, so an empty string
    // still writes a single 0 byte.
    StreamBuilder& Str(const std::string& s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            U8(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Header(std::int32_t root = 1, std::int32_t major = 1, std::int32_t minor = 0) {
        return U8(kHeader).I32(root).I32(-1).I32(major).I32(minor);
    }
    StreamBuilder& Library(std::int32_t id = 2, const std::string& name = kLibrary) {
        return U8(kLibraryRecord).I32(id).Str(name);
    }
    // Writes the description of an object's class and stops there; the caller must append one
    // value per member, in the same order. Names, type codes and extra type information are three
    // separate groups in the record, hence three loops over the members. A system class has no
    // library id, so the library argument is ignored for it.
    StreamBuilder& Class(std::int32_t id, const std::string& name, const std::vector<Member>& members,
                         std::int32_t library = 2, bool system = false) {
        U8(system ? kSystemClassMT : kClassMT).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (const Member& m : members) Str(m.name);
        for (const Member& m : members) U8(m.type);
        for (const Member& m : members) {
            if (m.type == kPrimitive) U8(m.primitive);
            if (m.type == kSystemClass) Str(m.className);
            if (m.type == kClass) Str(m.className).I32(m.library);
        }
        if (!system) I32(library);
        return *this;
    }
    // An object that borrows its class description from an earlier one: metadata is the id of the
    // object whose record carried it. WithId(12, 11) is followed by the values of object 12, in
    // the member order of object 11.
    StreamBuilder& WithId(std::int32_t id, std::int32_t metadata) { return U8(kClassWithId).I32(id).I32(metadata); }
    StreamBuilder& Ref(std::int32_t id) { return U8(kReference).I32(id); }
    StreamBuilder& Null() { return U8(kNull); }
    // Writes the head of the array alone. The caller supplies exactly length entries after it,
    // where a run of nulls counts for as many entries as it says.
    StreamBuilder& Array(std::int32_t id, std::int32_t length, const std::string& element, std::int32_t library = 2) {
        return U8(kBinaryArray).I32(id).U8(0).I32(1).I32(length).U8(kClass).Str(element).I32(library);
    }
    StreamBuilder& End() { return U8(kEnd); }

    std::vector<std::uint8_t> bytes;
};

Member Prim(const std::string& name, std::uint8_t primitive) {
    return {name, kPrimitive, primitive, "", 2};
}
// The library is left at the default id, 2, so a stream with its library under another id has to
// patch the result.
Member Cls(const std::string& name, const std::string& className) {
    return {name, kClass, 0, className};
}
Member Sys(const std::string& name, const std::string& className) {
    return {name, kSystemClass, 0, className};
}

/// What a hand-made ghost holds and how it is laid out; each test changes one thing.
struct Ghost {
    std::string recordClass = "RaceRecord";
    std::string library = kLibrary;
    // Build writes the values in this order and does not consult the list. A test that removes or
    // renames a member thus damages the description while the value bytes stay as they were.
    std::vector<Member> recordMembers = {Cls("raceStateResult", "RaceRecord+RaceStateResult"),
                                         Prim("raceTime", kSingle), Sys("ticks", ListOf("RaceRecord+Tick")),
                                         Prim("_lastTimeStamp", kSingle), Prim("_ghostIndex", kInt32)};
    // Tests reach into this list by position: 0 is timestamp, 1 and 2 are px and py, 9 is gear and
    // 10 is raceLocation. A new member in the middle would shift them and the values Build writes.
    std::vector<Member> tickMembers = {Prim("timestamp", kSingle),
                                       Prim("px", kSingle),
                                       Prim("py", kSingle),
                                       Prim("pz", kSingle),
                                       Prim("qx", kSingle),
                                       Prim("qy", kSingle),
                                       Prim("qz", kSingle),
                                       Prim("qw", kSingle),
                                       Prim("speedUnits", kSingle),
                                       Prim("gear", kInt32),
                                       Cls("raceLocation", "RaceLocation"),
                                       Sys("flags", ListOf("RaceRecord+Flag"))};
    float raceTime = 12.5f;
    float px = 3.0f;
    // The number of entries in use, against an array of tickArrayLength slots. By default one slot
    // of four is filled and the rest are null, as in a list with spare capacity.
    std::int32_t tickListSize = 1;
    std::int32_t tickArrayLength = 4;
    // Object 6 is the real location. The damage cases point it at 77, which does not exist, at 7,
    // which is the flag list, and at -11, which is an enumeration's id.
    std::int32_t locationRef = 6;
    bool nullTickList = false;
    bool nullTick = false;
    bool nullLocation = false;
    std::uint8_t enabled = 1;
    // The number behind the flag's id; the first test reads 20 back as Boost.
    std::int32_t flagEnum = 20;
    std::int32_t major = 1;
    std::int32_t root = 1;
    // Runs after object 9, so the extra records may use the class description of any object from 1
    // to 9, and of the enumerations.
    std::function<void(StreamBuilder&)> beforeEnd;  ///< Extra records before the end.
    // Runs after the end record. It can append bytes, or take the end record itself off again.
    std::function<void(StreamBuilder&)> afterEnd;
};

/// Root 1, library 2, tick list 3, its array 4, one tick 5 with location 6 and a flag list 7, its array 8 with one
/// flag 9. Objects come after their referrers, as our writer puts them, but with ids of our own choosing.
std::vector<std::uint8_t> Build(const Ghost& g) {
    StreamBuilder b;
    b.Header(g.root, g.major).Library(2, g.library);
    b.Class(1, g.recordClass, g.recordMembers);
    // The enumeration sits inline as the value of raceStateResult, an object of its own with a
    // negative id. Its 1 is the state that reads back as Damaged, and the root's remaining values
    // continue after it.
    b.Class(-10, "RaceRecord+RaceStateResult", {Prim("value__", kInt32)}).I32(1);
    b.F32(g.raceTime);
    if (g.nullTickList) {
        b.Null();
    } else {
        b.Ref(3);
    }
    b.F32(-1.0f).I32(0);
    // The trailing 0 is the library argument, which is not written because the list is a system
    // class.
    b.Class(3, ListOf("RaceRecord+Tick"),
            {Cls("_items", "RaceRecord+Tick[]"), Prim("_size", kInt32), Prim("_version", kInt32)}, 0, true);
    b.Ref(4).I32(g.tickListSize).I32(7);
    b.Array(4, g.tickArrayLength, "RaceRecord+Tick");
    if (g.nullTick) {
        b.Null();
    } else {
        b.Ref(5);
    }
    // Nulls fill the slots after the first entry: a length of 4 gives a run of 3, and a length of
    // 1 needs no run. The count is a single byte, so this layout holds for at most 256 slots.
    if (g.tickArrayLength > 1) b.U8(kNulls256).U8(static_cast<std::uint8_t>(g.tickArrayLength - 1));
    // Tick 5 is written even when nullTick leaves its array slot empty; nothing in the array
    // refers to it then.
    b.Class(5, "RaceRecord+Tick", g.tickMembers);
    // In member order: timestamp 0, px from the ghost, py 0, pz 2, a rotation of 0, 0, 0, 1, a
    // speed of 40 and gear 3. The references to the location and the flag list complete the tick.
    b.F32(0.0f).F32(g.px).F32(0.0f).F32(2.0f).F32(0.0f).F32(0.0f).F32(0.0f).F32(1.0f).F32(40.0f).I32(3);
    if (g.nullLocation) {
        b.Null();
    } else {
        b.Ref(g.locationRef);
    }
    b.Ref(7);
    b.Class(6, "RaceLocation", {Prim("section", kInt32), Prim("chunk", kInt32), Prim("percentage", kSingle)})
        .I32(1)
        .I32(2)
        .F32(0.25f);
    b.Class(7, ListOf("RaceRecord+Flag"),
            {Cls("_items", "RaceRecord+Flag[]"), Prim("_size", kInt32), Prim("_version", kInt32)}, 0, true);
    b.Ref(8).I32(1).I32(1);
    b.Array(8, 1, "RaceRecord+Flag").Ref(9);
    b.Class(9, "RaceRecord+Flag", {Cls("id", "RaceRecord+Flag+Id"), Prim("enabled", kBoolean)});
    b.Class(-11, "RaceRecord+Flag+Id", {Prim("value__", kInt32)}).I32(g.flagEnum);
    // This byte belongs to flag 9, not to the enumeration just before it: the inline object for id
    // interrupts the flag's values, and enabled is the last of them.
    b.U8(g.enabled);
    if (g.beforeEnd) g.beforeEnd(b);
    b.End();
    if (g.afterEnd) g.afterEnd(b);
    return b.bytes;
}

std::optional<RaceRecord> Read(const std::vector<std::uint8_t>& stream, std::string& error) {
    return GhostStreamReader::Read(stream, error);
}

TEST(GhostReaderTest, AHandMadeGhostReadsWithEveryField) {
    std::string error;
    auto record = Read(Build({}), error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->raceStateResult, RaceRecord::RaceStateResult::Damaged);
    EXPECT_EQ(record->raceTime, 12.5f);
    EXPECT_EQ(record->lastTimeStamp(), -1.0f);
    // The list's size decides, not the array's length: the array has four slots and one tick comes
    // out.
    ASSERT_EQ(record->ticks.size(), 1u);
    const RaceRecord::Tick& t = record->ticks[0];
    EXPECT_EQ(t.px, 3.0f);
    EXPECT_EQ(t.pz, 2.0f);
    EXPECT_EQ(t.qw, 1.0f);
    EXPECT_EQ(t.speedUnits, 40.0f);
    EXPECT_EQ(t.gear, 3);
    EXPECT_EQ(t.raceLocation.section, 1);
    EXPECT_EQ(t.raceLocation.chunk, 2);
    EXPECT_EQ(t.raceLocation.percentage, 0.25f);
    ASSERT_TRUE(t.flags);
    ASSERT_EQ(t.flags->size(), 1u);
    EXPECT_EQ((*t.flags)[0], RaceRecord::Flag(RaceRecord::Flag::Id::Boost, true));
}

TEST(GhostReaderTest, OtherValidLayoutsRead) {
    // Everything before what refers to it, members in another order, objects inline where the grammar allows
    // them, null runs in their long form, libraries declared again before objects, and shared metadata.
    StreamBuilder b;
    // The root is object 7, which comes after its ticks, and the library has id 3, so each class
    // member below has its library set to 3.
    b.Header(7).Library(3);
    std::vector<Member> location = {Prim("percentage", kSingle), Prim("section", kInt32), Prim("chunk", kInt32)};
    for (Member& m : location) m.library = 3;
    b.Class(20, "RaceLocation", location, 3).F32(0.5f).I32(4).I32(1);
    std::vector<Member> tick = Ghost{}.tickMembers;
    for (Member& m : tick) m.library = 3;
    // The description changes, so the values must follow it: the next I32 is the gear, and the
    // timestamp is the last float before the location.
    std::swap(tick[0], tick[9]);  // gear first, timestamp tenth
    b.Class(11, "RaceRecord+Tick", tick, 3);
    b.I32(2).F32(0.0f).F32(0.0f).F32(0.0f).F32(0.0f).F32(0.0f).F32(0.0f).F32(1.0f).F32(10.0f).F32(0.0f);
    b.Ref(20).Null();
    // The 300 entries are a reference to tick 11, tick 12 inline, and a run of 298 nulls. That run
    // does not fit the one-byte count, so it needs the form with a four-byte count.
    b.Array(5, 300, "RaceRecord+Tick", 3).Ref(11);
    // The second tick inline, with its location inline too; later libraries may appear before any object.
    b.Library(40).WithId(12, 11);
    b.I32(3).F32(1.0f).F32(0.0f).F32(0.0f).F32(0.0f).F32(0.0f).F32(0.0f).F32(1.0f).F32(20.0f).F32(0.1f);
    // Location 21 follows the order object 20 declared: percentage first, then section and chunk.
    b.WithId(21, 20).F32(0.75f).I32(4).I32(1);
    b.Ref(30);
    b.U8(kNulls).I32(298);
    b.Class(6, ListOf("RaceRecord+Tick"),
            {Prim("_version", kInt32), Prim("_size", kInt32), {"_items", kClass, 0, "RaceRecord+Tick[]", 3}}, 0, true);
    // The list's members are reversed too: version 99, size 2, then the items.
    b.I32(99).I32(2).Ref(5);
    std::vector<Member> record = Ghost{}.recordMembers;
    for (Member& m : record) m.library = 3;
    b.Class(7, "RaceRecord", record, 3);
    b.Class(-8, "RaceRecord+RaceStateResult", {Prim("value__", kInt32)}, 3).I32(0);
    b.F32(9.0f).Ref(6).F32(0.05f).I32(1);
    // The flag list of the second tick comes last: a forward reference from the inline tick.
    b.Class(30, ListOf("RaceRecord+Flag"),
            {{"_items", kClass, 0, "RaceRecord+Flag[]", 3}, Prim("_size", kInt32), Prim("_version", kInt32)}, 0, true);
    b.Ref(31).I32(2).I32(2);
    b.Array(31, 2, "RaceRecord+Flag", 3);
    b.Class(32, "RaceRecord+Flag", {{"id", kClass, 0, "RaceRecord+Flag+Id", 3}, Prim("enabled", kBoolean)}, 3);
    b.Class(-33, "RaceRecord+Flag+Id", {Prim("value__", kInt32)}, 3).I32(70).U8(1);
    // Both the second flag and the enumeration inside it reuse earlier descriptions. For an
    // enumeration the metadata id is negative, like the id of the object it names.
    b.WithId(34, 32).WithId(-35, -33).I32(40).U8(0);
    b.End();

    std::string error;
    auto read = Read(b.bytes, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->raceTime, 9.0f);
    EXPECT_EQ(read->lastTimeStamp(), 0.05f);
    EXPECT_EQ(read->ghostIndex(), 1);
    ASSERT_EQ(read->ticks.size(), 2u);
    EXPECT_EQ(read->ticks[0].gear, 2);
    EXPECT_EQ(read->ticks[0].speedUnits, 10.0f);
    EXPECT_FALSE(read->ticks[0].flags);
    EXPECT_EQ(read->ticks[1].timestamp, 0.1f);
    EXPECT_EQ(read->ticks[1].px, 1.0f);
    EXPECT_EQ(read->ticks[1].raceLocation.percentage, 0.75f);
    EXPECT_EQ(read->ticks[1].raceLocation.section, 4);
    ASSERT_TRUE(read->ticks[1].flags);
    std::vector<RaceRecord::Flag> flags = {RaceRecord::Flag(RaceRecord::Flag::Id::Spawn, true),
                                           RaceRecord::Flag(RaceRecord::Flag::Id::SteerLeft, false)};
    EXPECT_EQ(*read->ticks[1].flags, flags);
}

struct Damage {
    const char* name;
    std::function<void(Ghost&)> change;
    const char* reason;  ///< Part of the one-line error.
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class GhostDamageTest : public ::testing::TestWithParam<Damage> {};

// The same body runs for each case: a default ghost, one change, one refusal. Matching the reason
// matters as much as the refusal, since a case stopped early by some other check would otherwise
// pass without reaching its own.
TEST_P(GhostDamageTest, IsRefusedForItsReason) {
    Ghost ghost;
    GetParam().change(ghost);
    std::string error;
    auto record = Read(Build(ghost), error);
    EXPECT_FALSE(record);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// At namespace scope, so that the lambdas in the table can use it without a capture, which their
// use as plain values in the list would make awkward.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// The unchanged ghost is known to read from the first test, so whatever a case changes is the
// cause of its refusal. New cases should keep to one kind of damage each.
INSTANTIATE_TEST_SUITE_P(
    Cases, GhostDamageTest,
    ::testing::Values(
        Damage{"OtherClass", [](Ghost& g) { g.recordClass = "System.Diagnostics.Process"; }, "is not part of a ghost"},
        Damage{"OtherLibrary", [](Ghost& g) { g.library = "Evil, Version=6.6.6.6"; }, "is not the game's"},
        Damage{"MissingMember", [](Ghost& g) { g.recordMembers.pop_back(); }, "has 4 members, not 5"},
        Damage{"RenamedMember", [](Ghost& g) { g.tickMembers[1].name = "pX"; }, "has no member 'pX'"},
        Damage{"TwiceTheSameMember", [](Ghost& g) { g.tickMembers[2].name = "px"; }, "appears twice"},
        Damage{"MemberOfAnotherType", [](Ghost& g) { g.tickMembers[0].primitive = kInt32; }, "primitive type 8"},
        Damage{"MemberAsString",
               [](Ghost& g) {
                   g.tickMembers[0] = {"timestamp", kTypeString, 0, "", 2};
               },
               "type code 1"},
        Damage{"ListOfAnotherClass", [](Ghost& g) { g.recordMembers[2].className = ListOf("RaceRecord+Flag"); },
               "holds another class"},
        Damage{"MemberFromAnUnknownLibrary", [](Ghost& g) { g.tickMembers[10].library = 9; },
               "library 9 has not appeared"},
        Damage{"DanglingReference", [](Ghost& g) { g.locationRef = 77; }, "which is not in the stream"},
        Damage{"ReferenceToTheWrongClass", [](Ghost& g) { g.locationRef = 7; }, "where a 'RaceLocation' belongs"},
        Damage{"NegativeReference", [](Ghost& g) { g.locationRef = -11; }, "not positive"},
        Damage{"NoTickList", [](Ghost& g) { g.nullTickList = true; }, "no tick list"},
        Damage{"NoTicks",
               [](Ghost& g) {
                   // Size 0 alone would leave tick 5 in the array beyond the list's size, which is
                   // refused for a different reason, so the first slot has to be null as well.
                   g.tickListSize = 0;
                   g.nullTick = true;
               },
               "no ticks"},
        Damage{"NullTick", [](Ghost& g) { g.nullTick = true; }, "tick 0 is null"},
        Damage{"SizeBeyondTheItems", [](Ghost& g) { g.tickListSize = 5; }, "lies outside its 4 items"},
        Damage{"NullLocation", [](Ghost& g) { g.nullLocation = true; }, "has no race location"},
        Damage{"NaNPosition", [](Ghost& g) { g.px = kNaN; }, "px of tick 0 is not a finite number"},
        Damage{"InfiniteRaceTime", [](Ghost& g) { g.raceTime = kInfinity; }, "raceTime is not a finite number"},
        Damage{"BooleanOfTwo", [](Ghost& g) { g.enabled = 2; }, "holds 2"},
        Damage{"OtherVersion", [](Ghost& g) { g.major = 2; }, "version 2.0"},
        Damage{"RootOfAnotherClass", [](Ghost& g) { g.root = 5; }, "root object is a 'RaceRecord+Tick'"},
        Damage{"MissingRoot", [](Ghost& g) { g.root = 50; }, "root object 50 is not in the stream"},
        Damage{"DuplicateId",
               [](Ghost& g) { g.beforeEnd = [](StreamBuilder& b) { b.WithId(6, 6).I32(0).I32(0).F32(0); }; },
               "object id 6 appears twice"},
        Damage{"MetadataNotYetSeen",
               [](Ghost& g) { g.beforeEnd = [](StreamBuilder& b) { b.WithId(60, 61).I32(0).I32(0).F32(0); }; },
               "which has not appeared"},
        Damage{"StrayEnumeration", [](Ghost& g) { g.beforeEnd = [](StreamBuilder& b) { b.WithId(-60, -11).I32(0); }; },
               "outside its member"},
        Damage{"AStringObject",
               [](Ghost& g) { g.beforeEnd = [](StreamBuilder& b) { b.U8(kString).I32(60).Str("x"); }; },
               "record type 6"},
        Damage{"UntypedClassRecord",
               [](Ghost& g) {
                   g.beforeEnd = [](StreamBuilder& b) { b.U8(kSystemClassWithMembers).I32(60).Str("x").I32(0); };
               },
               "record type 2"},
        Damage{"TooManyNulls",
               [](Ghost& g) {
                   g.beforeEnd = [](StreamBuilder& b) { b.Array(60, 2, "RaceRecord+Flag").U8(kNulls).I32(3); };
               },
               "a run of 3 nulls where 2 entries are left"},
        Damage{"StringLengthPastTheEnd",
               [](Ghost& g) { g.beforeEnd = [](StreamBuilder& b) { b.Library(60, "").bytes.back() = 0x7F; }; },
               "runs past the end"},
        Damage{"HugeArrayOfNulls",
               [](Ghost& g) {
                   // Two thousand million entries in nine bytes: read without making room for them.
                   g.beforeEnd = [](StreamBuilder& b) {
                       // One run covers 2147483646 of the 2147483647 entries and the reference is
                       // the last. The expected message names object 61, so the reader must have
                       // got past the whole run to the final entry.
                       b.Array(60, std::numeric_limits<std::int32_t>::max(), "RaceRecord+Flag")
                           .U8(kNulls)
                           .I32(std::numeric_limits<std::int32_t>::max() - 1)
                           .Ref(61);
                   };
               },
               "refers to object 61"},
        Damage{"BytesAfterTheEnd", [](Ghost& g) { g.afterEnd = [](StreamBuilder& b) { b.U8(0); }; },
               "1 bytes after the end record"},
        Damage{"NoEnd", [](Ghost& g) { g.afterEnd = [](StreamBuilder& b) { b.bytes.pop_back(); }; },
               "ends without its end record"}));

TEST(GhostReaderTest, AnEntryAfterTheListSizeIsRefused) {
    // The list says one tick; its array holds a second one after it.
    Ghost ghost;
    // With two slots, Build writes tick 5 and then a run of one null, the byte pair 13, 1 that the
    // loop looks for.
    ghost.tickArrayLength = 2;
    std::vector<std::uint8_t> bytes = Build(ghost);
    // Replace the one-byte null run after the first entry (13, 1) with a reference and a null-free tail.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == kNulls256 && bytes[i + 1] == 1) {
            bytes[i] = kReference;
            bytes[i + 1] = 5;
            // Completes the reference begun by the two overwritten bytes: 9, then 5 0 0 0, so both
            // slots refer to tick 5. The insertion moves all later bytes, and the loop stops right
            // after it.
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(i) + 2, {0, 0, 0});
            break;
        }
    }
    std::string error;
    EXPECT_FALSE(Read(bytes, error));
    EXPECT_NE(error.find("entry beyond its size"), std::string::npos) << error;
}

TEST(GhostReaderTest, GzipDamageIsRefused) {
    std::vector<std::uint8_t> good = Gzip::Compress(Build({}));
    std::string error;
    // Shows that the undamaged bytes load, so each refusal below comes from its damage.
    ASSERT_TRUE(RaceRecordLoader::FromBytes(good, &error)) << error;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<std::uint8_t> crc = good;
    // A gzip stream ends with four bytes of checksum and four of length, so the sixth byte from
    // the end lies in the checksum; the compressed data stays intact.
    crc[crc.size() - 6] ^= 0x01;
    // Nine bytes take away the whole eight-byte trailer and the last byte of the compressed data.
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 9);
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    // One byte over the limit, all zeros, so the compressed form is tiny while the inflated size
    // is what must be refused.
    std::vector<std::uint8_t> bomb = Gzip::Compress(std::vector<std::uint8_t>(RaceRecordLoader::kMaxInflatedBytes + 1));
    for (const Case& c :
         {Case{"crc", crc, "damaged gzip stream"}, Case{"truncated", truncated, "truncated"},
          Case{"trailing", trailing, "after the end of the gzip stream"}, Case{"bomb", bomb, "inflates to more than"},
          Case{"empty", {}, "truncated"}, Case{"plain", Build({}), "damaged gzip stream"}}) {
        // A message left by the previous case could otherwise satisfy this one's check.
        error.clear();
        EXPECT_FALSE(RaceRecordLoader::FromBytes(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace sv
