#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The names and codes of the ghost byte format: a gzip stream around one MS-NRBF stream holding the object graph
// of one RaceRecord. The names are part of the format: recordings from the backend and the shipped ones carry
// them, so they never change.
namespace sv::ghostformat {

inline constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline constexpr std::string_view kRecordClass = "RaceRecord";
inline constexpr std::string_view kStateResultClass = "RaceRecord+RaceStateResult";
inline constexpr std::string_view kTickClass = "RaceRecord+Tick";
inline constexpr std::string_view kFlagClass = "RaceRecord+Flag";
inline constexpr std::string_view kFlagIdClass = "RaceRecord+Flag+Id";
inline constexpr std::string_view kLocationClass = "RaceLocation";
inline constexpr std::string_view kTickArrayClass = "RaceRecord+Tick[]";
inline constexpr std::string_view kFlagArrayClass = "RaceRecord+Flag[]";
inline constexpr std::string_view kEnumValueMember = "value__";

/// The system class name of a list of one of the library's classes.
inline std::string ListClassName(std::string_view elementClass) {
    std::string name = "System.Collections.Generic.List`1[[";
    name += elementClass;
    name += ", ";
    name += kLibraryName;
    name += "]]";
    return name;
}

/// Record kinds of the stream (the first byte of every record).
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// How a member's or an array element's type is described.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

/// The array shape of a binary array record; ghosts use one-dimensional arrays from index 0.
inline constexpr std::uint8_t kArraySingle = 0;

/// The stream header's fixed values.
inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kHeaderId = -1;
inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;

}  // namespace sv::ghostformat
