/*
 * Turns the uncompressed bytes of a ghost into a RaceRecord, or into an error text. The parser
 * first reads the records from front to back, holds each one against a fixed schema and stores the
 * objects by id. References may point forward, so they are resolved only after the end record:
 * CheckReferences proves that each one leads to an object of the right class, and Bind then walks
 * from the root and copies the values out. A broken rule throws a Failure, which ends the parse at
 * once and becomes the error text in Read.
 */
#include "race/ghosts/GhostStreamReader.h"

#include <bit>
#include <cmath>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "race/ghosts/GhostFormat.h"

namespace sv {

namespace gf = ghostformat;

namespace {

/// The classes a ghost may hold, arrays included.
enum class Kind : std::uint8_t {
    Record,
    StateResult,
    Tick,
    Location,
    Flag,
    FlagId,
    TickList,
    FlagList,
    // The two array kinds have no entry in Schema(); NameOf, IsArray and ReadArray deal with them.
    TickArray,
    FlagArray
};

// The names are views of literals and constants that live as long as the program, so a shape never
// outlives its text.
struct MemberShape {
    std::string_view name;
    gf::BinaryType type;
    gf::PrimitiveType primitive = gf::PrimitiveType::Int32;  ///< For primitive members.
    Kind target = Kind::Record;                              ///< For class and system-class members.
};

// The name is an owned string because the list classes' names are put together at run time.
struct ClassShape {
    Kind kind;
    std::string name;
    bool system;     ///< A class of the system library, written without a library id.
    bool valueType;  ///< An enumeration: only ever inline in the member that holds it.
    std::vector<MemberShape> members;
};

/// Inline objects nest at most three deep in a ghost; anything deeper is not one.
constexpr int kMaxNesting = 8;

MemberShape Single(std::string_view name) {
    return {name, gf::BinaryType::Primitive, gf::PrimitiveType::Single};
}
MemberShape Int32(std::string_view name) {
    return {name, gf::BinaryType::Primitive, gf::PrimitiveType::Int32};
}
// The primitive type is only a filler here; it is not read for class members.
MemberShape Of(std::string_view name, gf::BinaryType type, Kind target) {
    return {name, type, gf::PrimitiveType::Int32, target};
}

// The member order in this table is a contract: objects store their values in it, and ListEntries
// and Bind fetch them by number, such as members[1] for a list's _size. Inserting or moving a
// member means changing those numbers too. A stream may list the members in another order, since
// ReadClass maps them by name.
const std::vector<ClassShape>& Schema() {
    using BT = gf::BinaryType;
    // Built on the first call and never changed, so pointers and references to its shapes stay
    // valid throughout a parse.
    static const std::vector<ClassShape> schema = {
        {Kind::Record,
         std::string(gf::kRecordClass),
         false,
         false,
         {Of("raceStateResult", BT::Class, Kind::StateResult), Single("raceTime"),
          Of("ticks", BT::SystemClass, Kind::TickList), Single("_lastTimeStamp"), Int32("_ghostIndex")}},
        {Kind::StateResult, std::string(gf::kStateResultClass), false, true, {Int32(gf::kEnumValueMember)}},
        {Kind::Tick,
         std::string(gf::kTickClass),
         false,
         false,
         {Single("timestamp"), Single("px"), Single("py"), Single("pz"), Single("qx"), Single("qy"), Single("qz"),
          Single("qw"), Single("speedUnits"), Int32("gear"), Of("raceLocation", BT::Class, Kind::Location),
          Of("flags", BT::SystemClass, Kind::FlagList)}},
        {Kind::Location,
         std::string(gf::kLocationClass),
         false,
         false,
         {Int32("section"), Int32("chunk"), Single("percentage")}},
        {Kind::Flag,
         std::string(gf::kFlagClass),
         false,
         false,
         {Of("id", BT::Class, Kind::FlagId), {"enabled", BT::Primitive, gf::PrimitiveType::Boolean}}},
        {Kind::FlagId, std::string(gf::kFlagIdClass), false, true, {Int32(gf::kEnumValueMember)}},
        {Kind::TickList,
         gf::ListClassName(gf::kTickClass),
         true,
         false,
         {Of("_items", BT::Class, Kind::TickArray), Int32("_size"), Int32("_version")}},
        {Kind::FlagList,
         gf::ListClassName(gf::kFlagClass),
         true,
         false,
         {Of("_items", BT::Class, Kind::FlagArray), Int32("_size"), Int32("_version")}},
    };
    return schema;
}

const ClassShape* FindClass(std::string_view name) {
    for (const ClassShape& shape : Schema()) {
        if (shape.name == name) return &shape;
    }
    return nullptr;
}

const ClassShape& ShapeOf(Kind kind) {
    for (const ClassShape& shape : Schema()) {
        if (shape.kind == kind) return shape;
    }
    return Schema().front();  // Arrays have no class shape; callers never ask for one.
}

bool IsArray(Kind kind) {
    return kind == Kind::TickArray || kind == Kind::FlagArray;
}

// Works for arrays too, which ShapeOf does not, so error texts and type checks go through here
// when the kind may be an array.
std::string_view NameOf(Kind kind) {
    if (kind == Kind::TickArray) return gf::kTickArrayClass;
    if (kind == Kind::FlagArray) return gf::kFlagArrayClass;
    return ShapeOf(kind).name;
}

// Deliberately small: it carries the text from any depth of the parser to Read, the one place that
// catches it.
struct Failure {
    std::string message;
};

// One member's value before its meaning is applied. A primitive stays as raw bits until Bind reads
// it as a number, and an object written inline becomes a reference to its id, so later steps need
// not know how it was written. A fresh Value is null.
struct Value {
    enum class Tag : std::uint8_t { Primitive, Null, Reference } tag = Tag::Null;
    std::uint32_t bits = 0;  ///< A primitive's bits (an enumeration's value too).
    std::int32_t id = 0;     ///< The object referred to.
};

// Class objects use the members, arrays use the length and elements; the other part stays empty.
struct Object {
    Kind kind = Kind::Record;
    std::vector<Value> members;  ///< In the schema's order.
    // Arrays: the length and the non-null entries, by ascending index; runs of nulls take no memory.
    std::int32_t length = 0;
    // An array of length 1000 with three ticks keeps three pairs here.
    std::vector<std::pair<std::int32_t, std::int32_t>> elements;  ///< (index, object id).
};

// What a full class record teaches about its class, kept under that object's id so that later
// short records can cite it. A flag class that lists enabled before id gets the order {1, 0}. One
// byte per index is plenty: the largest class, the tick, has 12 members.
struct Metadata {
    Kind kind;
    std::vector<std::uint8_t> order;  ///< Stream member position -> schema member index.
};

// Serves for one parse, as position, objects and totals build up in its fields. It does not own
// the input, and library names are views into it, so the bytes must outlive the parser.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> in) : _in(in) {}

    // Handles the records at the top of the stream. Objects written inside a member or an array
    // are consumed by ReadClass and ReadArray and never reach this loop.
    RaceRecord Run() {
        ReadHeader();
        for (;;) {
            // The end record is the one regular way out, so a stream cut off exactly between two
            // records is refused as well.
            if (_pos == _in.size()) Fail("the stream ends without its end record");
            std::size_t at = _pos;
            // Any byte value may be cast, as the enumeration has a fixed underlying type; unknown
            // ones land in the default case.
            auto type = static_cast<gf::RecordType>(U8());
            switch (type) {
                case gf::RecordType::BinaryLibrary: ReadLibrary(); break;
                case gf::RecordType::ClassWithId:
                case gf::RecordType::ClassWithMembersAndTypes:
                case gf::RecordType::SystemClassWithMembersAndTypes: ReadClass(type, nullptr, 0); break;
                case gf::RecordType::BinaryArray: ReadArray(); break;
                case gf::RecordType::MessageEnd:
                    if (_pos != _in.size()) Fail(fmt::format("{} bytes after the end record", _in.size() - _pos));
                    // Must run before Bind, which looks objects up with at() and reads their
                    // members by number. A dangling id would otherwise throw std::out_of_range,
                    // which Read does not catch, and an object of the wrong class would be read
                    // with the wrong layout.
                    CheckReferences();
                    return Bind();
                default: UnexpectedRecord(type, at, "at the top of the stream");
            }
        }
    }

private:
    // Input.

    [[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }
    [[noreturn]] void FailAt(std::size_t at, std::string_view message) {
        Fail(fmt::format("{} (byte {})", message, at));
    }
    [[noreturn]] void UnexpectedRecord(gf::RecordType type, std::size_t at, std::string_view where) {
        FailAt(at, fmt::format("record type {} is not part of a ghost {}", static_cast<int>(type), where));
    }

    void Need(std::size_t count) {
        // _pos never passes the end, so the subtraction cannot wrap; adding count to _pos instead
        // could overflow for a large count.
        if (_in.size() - _pos < count) FailAt(_pos, "the stream ends in the middle of a record");
    }
    std::uint8_t U8() {
        Need(1);
        return _in[_pos++];
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        // Builds the value from the low byte up, whatever the byte order of the machine: 2C 01 00
        // 00 gives 44 + 256 = 300.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(_in[_pos + static_cast<std::size_t>(i)]) << (8 * i);
        _pos += 4;
        return v;
    }
    // Keeps the bit pattern, so FF FF FF FF reads as -1.
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    /// A length-prefixed string: its byte count in 7-bit groups, low first, at most 31 bits.
    std::string_view String() {
        std::size_t at = _pos;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = U8();
            // Four groups fill 28 bits, so the fifth may add three more. The test also refuses a
            // continuation bit in the fifth byte, which ends the loop there at the latest.
            if (shift == 28 && b > 0x07) FailAt(at, "a string length longer than 31 bits");
            // For example, AC 02 gives 0x2C plus 2 << 7, which is 44 + 256 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        // Tested before the view is made, so the view cannot reach beyond the input. The text is
        // not copied.
        if (length > _in.size() - _pos) FailAt(at, fmt::format("a string of {} bytes runs past the end", length));
        std::string_view text(reinterpret_cast<const char*>(_in.data() + _pos), length);
        _pos += length;
        return text;
    }

    // Records.

    void ReadHeader() {
        if (_in.empty() || _in[0] != static_cast<std::uint8_t>(gf::RecordType::SerializedStreamHeader)) {
            Fail("not a serialisation stream: no stream header");
        }
        ++_pos;
        _rootId = I32();
        I32();  // The header id only matters to remote calls.
        std::int32_t major = I32();
        std::int32_t minor = I32();
        if (major != gf::kMajorVersion || minor != gf::kMinorVersion) {
            Fail(fmt::format("stream version {}.{} is not {}.{}", major, minor, gf::kMajorVersion, gf::kMinorVersion));
        }
        // Bind looks this id up once the whole stream is read; here it only has to be positive,
        // like the ids in references.
        if (_rootId <= 0) Fail(fmt::format("the root object id {} is not positive", _rootId));
    }

    void ReadLibrary() {
        std::size_t at = _pos;
        std::int32_t id = I32();
        std::string_view name = String();
        // A foreign library name is not refused here, only when a class or array cites its id and
        // CheckLibrary compares the name.
        if (!_libraries.emplace(id, name).second) FailAt(at, fmt::format("library {} appears twice", id));
    }

    /// Checks that a library id names the game's library, which must have appeared before.
    void CheckLibrary(std::int32_t id, std::size_t at) {
        auto found = _libraries.find(id);
        if (found == _libraries.end()) FailAt(at, fmt::format("library {} has not appeared", id));
        if (found->second != gf::kLibraryName) {
            FailAt(at, fmt::format("library '{}' is not the game's", found->second));
        }
    }

    /// The next record type, past any library records (the grammar allows them before every object).
    gf::RecordType NextRecord() {
        for (;;) {
            auto type = static_cast<gf::RecordType>(U8());
            if (type != gf::RecordType::BinaryLibrary) return type;
            ReadLibrary();
        }
    }

    void ReadMemberTypes(const ClassShape& shape, const std::vector<std::uint8_t>& order, std::size_t at) {
        std::size_t count = order.size();
        std::vector<std::uint8_t> types(count);
        // The stream holds the type codes of all members first and the details of each type after
        // them, both in stream order. Two loops are therefore needed; reading code and detail
        // together would take the second code for the first detail.
        for (std::size_t i = 0; i < count; ++i) types[i] = U8();
        for (std::size_t i = 0; i < count; ++i) {
            const MemberShape& member = shape.members[order[i]];
            if (types[i] != static_cast<std::uint8_t>(member.type)) {
                FailAt(at, fmt::format("member '{}' of '{}' has type code {}, not {}", member.name, shape.name,
                                       types[i], static_cast<int>(member.type)));
            }
            // The detail differs by type: one byte for a primitive, a class name for a system
            // class, a class name and a library id for a library class.
            switch (member.type) {
                case gf::BinaryType::Primitive: {
                    std::uint8_t primitive = U8();
                    if (primitive != static_cast<std::uint8_t>(member.primitive)) {
                        FailAt(at, fmt::format("member '{}' of '{}' has primitive type {}", member.name, shape.name,
                                               primitive));
                    }
                    break;
                }
                case gf::BinaryType::SystemClass:
                    if (String() != NameOf(member.target)) {
                        FailAt(at, fmt::format("member '{}' of '{}' holds another class", member.name, shape.name));
                    }
                    break;
                case gf::BinaryType::Class: {
                    std::string_view className = String();
                    std::size_t libraryAt = _pos;
                    std::int32_t library = I32();
                    if (className != NameOf(member.target)) {
                        FailAt(at, fmt::format("member '{}' of '{}' holds another class", member.name, shape.name));
                    }
                    CheckLibrary(library, libraryAt);
                    break;
                }
                // The code already equals the schema's, and the schema uses just the three types
                // above, so this is reached only if a new type is added there without a case here.
                default: FailAt(at, "a member type that ghosts do not use");
            }
        }
    }

    /// A class record (the type byte read); `expected` is the class its place allows, none at the top.
    std::int32_t ReadClass(gf::RecordType type, const Kind* expected, int depth) {
        // The caller has read the type byte, so the record begins one byte back.
        std::size_t at = _pos - 1;
        // Comes before any further reading, which puts a fixed limit on the recursion through
        // ReadMember.
        if (depth > kMaxNesting) FailAt(at, "objects nested too deep");
        std::int32_t id = I32();
        // Negative ids are accepted, but references and the root must be positive. An object with
        // a negative id can therefore be used only where it is written inline.
        if (id == 0) FailAt(at, "object id 0");
        if (_objects.contains(id)) FailAt(at, fmt::format("object id {} appears twice", id));
        Kind kind;
        std::vector<std::uint8_t> order;
        if (type == gf::RecordType::ClassWithId) {
            std::int32_t metadataId = I32();
            // The short form names an earlier object whose record described the class in full, and
            // takes over its kind and member order. Objects that were themselves written in the
            // short form are not in this table and cannot be cited.
            auto found = _metadata.find(metadataId);
            if (found == _metadata.end()) {
                FailAt(at, fmt::format("object {} refers to the class of object {}, which has not appeared", id,
                                       metadataId));
            }
            kind = found->second.kind;
            order = found->second.order;
        } else {
            std::string_view name = String();
            const ClassShape* shape = FindClass(name);
            if (!shape) FailAt(at, fmt::format("class '{}' is not part of a ghost", name));
            bool system = type == gf::RecordType::SystemClassWithMembersAndTypes;
            if (shape->system != system) {
                FailAt(at, fmt::format("class '{}' is written as {} class", name, system ? "a system" : "a library"));
            }
            std::int32_t count = I32();
            // With the right count, no unknown name and no name twice, the order is a full
            // permutation of the schema's members. Each slot of the object is therefore filled
            // below.
            if (count != static_cast<std::int32_t>(shape->members.size())) {
                FailAt(at, fmt::format("class '{}' has {} members, not {}", name, count, shape->members.size()));
            }
            std::vector<bool> seen(shape->members.size(), false);
            for (std::int32_t i = 0; i < count; ++i) {
                std::string_view member = String();
                std::size_t index = 0;
                while (index < shape->members.size() && shape->members[index].name != member) ++index;
                if (index == shape->members.size())
                    FailAt(at, fmt::format("class '{}' has no member '{}'", name, member));
                if (seen[index]) FailAt(at, fmt::format("member '{}' of '{}' appears twice", member, name));
                seen[index] = true;
                order.push_back(static_cast<std::uint8_t>(index));
            }
            ReadMemberTypes(*shape, order, at);
            if (!system) CheckLibrary(I32(), _pos - 4);
            kind = shape->kind;
            // Stored before the member values are read, so records nested in them can already cite
            // this class.
            _metadata.emplace(id, Metadata{kind, order});
        }
        const ClassShape& shape = ShapeOf(kind);
        if (expected && kind != *expected) {
            // The expected kind may be an array, which has no shape of its own, hence NameOf. An
            // inline class can never match such a kind, so a list's array has to be given as a
            // reference.
            FailAt(at, fmt::format("a '{}' where a '{}' belongs", shape.name, NameOf(*expected)));
        }
        if (!expected && shape.valueType) FailAt(at, fmt::format("an enumeration '{}' outside its member", shape.name));

        Object object;
        object.kind = kind;
        object.members.resize(shape.members.size());
        // Reads in stream order but stores in schema order. With the order {1, 0}, the first value
        // read goes to slot 1 and the second to slot 0.
        for (std::uint8_t index : order) object.members[index] = ReadMember(shape.members[index], depth);
        // The id is checked again because the object is stored only after its members. If a tick
        // with id 5 holds an inline location that also claims 5, both pass the first check, the
        // location is stored, and the tick fails here.
        if (!_objects.emplace(id, std::move(object)).second) FailAt(at, fmt::format("object id {} appears twice", id));
        return id;
    }

    Value ReadMember(const MemberShape& member, int depth) {
        Value value;
        // Primitives follow each other without a record type byte, while any other member starts
        // with a record.
        if (member.type == gf::BinaryType::Primitive) {
            value.tag = Value::Tag::Primitive;
            if (member.primitive == gf::PrimitiveType::Boolean) {
                std::size_t at = _pos;
                std::uint8_t b = U8();
                // Leaves exactly 0 or 1 in the bits, so Bind can compare with zero.
                if (b > 1) FailAt(at, fmt::format("boolean '{}' holds {}", member.name, b));
                value.bits = b;
            } else {
                // Int32 and Single both take four bytes; Bind chooses how to read them.
                value.bits = U32();
            }
            return value;
        }
        std::size_t at = _pos;
        gf::RecordType type = NextRecord();
        bool classRecord = type == gf::RecordType::ClassWithId || type == gf::RecordType::ClassWithMembersAndTypes ||
                           type == gf::RecordType::SystemClassWithMembersAndTypes;
        // An enumeration arrives as an inline object with a single integer member. Its value is
        // lifted out here, so Bind sees a plain primitive. For an array target ShapeOf falls back
        // to the first schema entry, which is no enumeration, and the member goes on to the
        // reference cases below.
        if (ShapeOf(member.target).valueType) {
            if (!classRecord) UnexpectedRecord(type, at, fmt::format("for the enumeration '{}'", member.name));
            std::int32_t id = ReadClass(type, &member.target, depth + 1);
            value.tag = Value::Tag::Primitive;
            value.bits = _objects.at(id).members.front().bits;
            return value;
        }
        // Null is accepted for any object member at this stage. Bind later insists on the tick
        // list, the item arrays and the race locations, while a tick's flags may stay null.
        if (type == gf::RecordType::ObjectNull) return value;
        if (type == gf::RecordType::MemberReference) {
            value.tag = Value::Tag::Reference;
            // The target may come later in the stream, so neither its presence nor its class can
            // be checked yet.
            value.id = ReadReferenceId();
            return value;
        }
        if (!classRecord) UnexpectedRecord(type, at, fmt::format("in member '{}'", member.name));
        value.tag = Value::Tag::Reference;
        value.id = ReadClass(type, &member.target, depth + 1);
        return value;
    }

    std::int32_t ReadReferenceId() {
        std::size_t at = _pos;
        std::int32_t id = I32();
        if (id <= 0) FailAt(at, fmt::format("a reference to object {}, which is not positive", id));
        return id;
    }

    // Called only from the top of the stream, so lists reach their arrays by id.
    void ReadArray() {
        std::size_t at = _pos - 1;
        std::int32_t id = I32();
        if (id <= 0) FailAt(at, fmt::format("array id {} is not positive", id));
        if (_objects.contains(id)) FailAt(at, fmt::format("object id {} appears twice", id));
        if (U8() != gf::kArraySingle) FailAt(at, "an array that is not a plain one-dimensional one");
        if (I32() != 1) FailAt(at, "an array of more than one dimension");
        std::int32_t length = I32();
        if (length < 0) FailAt(at, fmt::format("an array of length {}", length));
        if (U8() != static_cast<std::uint8_t>(gf::BinaryType::Class))
            FailAt(at, "an array of something other than a class");
        std::string_view className = String();
        CheckLibrary(I32(), _pos - 4);
        Kind element;
        Object object;
        if (className == gf::kTickClass) {
            object.kind = Kind::TickArray;
            element = Kind::Tick;
        } else if (className == gf::kFlagClass) {
            object.kind = Kind::FlagArray;
            element = Kind::Flag;
        } else {
            FailAt(at, fmt::format("an array of '{}'", className));
        }
        // The declared length is stored but never used to reserve memory, so a huge length costs
        // nothing by itself.
        object.length = length;
        std::int32_t index = 0;
        while (index < length) {
            std::size_t elementAt = _pos;
            gf::RecordType type = NextRecord();
            switch (type) {
                case gf::RecordType::MemberReference: object.elements.emplace_back(index++, ReadReferenceId()); break;
                case gf::RecordType::ObjectNull: ++index; break;
                case gf::RecordType::ObjectNullMultiple256:
                case gf::RecordType::ObjectNullMultiple: {
                    std::int32_t count = type == gf::RecordType::ObjectNullMultiple ? I32() : U8();
                    // Comparing with what is left avoids adding a large count to the index. At
                    // index 7 of 10, a run of 3 completes the array and a run of 4 is refused.
                    if (count <= 0 || count > length - index) {
                        FailAt(elementAt,
                               fmt::format("a run of {} nulls where {} entries are left", count, length - index));
                    }
                    index += count;
                    break;
                }
                case gf::RecordType::ClassWithId:
                case gf::RecordType::ClassWithMembersAndTypes:
                case gf::RecordType::SystemClassWithMembersAndTypes:
                    // Elements start at depth 1, as if they were members of the array.
                    object.elements.emplace_back(index++, ReadClass(type, &element, 1));
                    break;
                default: UnexpectedRecord(type, elementAt, "in an array");
            }
        }
        // Checked again for the same reason as in ReadClass: an inline element may have taken the
        // array's id meanwhile.
        if (!_objects.emplace(id, std::move(object)).second) FailAt(at, fmt::format("object id {} appears twice", id));
    }

    // Checks and binding.

    /// Every reference, in reachable objects or not, names an object of the class its place holds.
    void CheckReferences() const {
        auto check = [this](std::int32_t from, std::int32_t to, Kind expected) {
            auto found = _objects.find(to);
            if (found == _objects.end()) {
                // Thrown directly because Fail is not a const method.
                throw Failure{fmt::format("object {} refers to object {}, which is not in the stream", from, to)};
            }
            if (found->second.kind != expected) {
                throw Failure{fmt::format("object {} refers to a '{}' where a '{}' belongs", from,
                                          NameOf(found->second.kind), NameOf(expected))};
            }
        };
        for (const auto& [id, object] : _objects) {
            if (IsArray(object.kind)) {
                Kind element = object.kind == Kind::TickArray ? Kind::Tick : Kind::Flag;
                for (const auto& entry : object.elements) check(id, entry.second, element);
                continue;
            }
            const ClassShape& shape = ShapeOf(object.kind);
            for (std::size_t i = 0; i < object.members.size(); ++i) {
                // Nulls and primitives, lifted enumerations included, point to nothing and are
                // skipped.
                if (object.members[i].tag == Value::Tag::Reference)
                    check(id, object.members[i].id, shape.members[i].target);
            }
        }
    }

    // Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0, not 1065353216.
    static float AsFloat(const Value& v) { return std::bit_cast<float>(v.bits); }
    static std::int32_t AsInt(const Value& v) { return static_cast<std::int32_t>(v.bits); }

    float Finite(const Value& v, std::string_view what) const {
        float f = AsFloat(v);
        // NaN compares false with every number, so it is stopped here, before a time or position
        // containing it can reach code that compares or blends.
        if (!std::isfinite(f)) throw Failure{fmt::format("{} is not a finite number", what)};
        return f;
    }

    /// The entries of a list: its item array's first `_size` entries, none of them null, and nulls after them.
    std::vector<std::int32_t> ListEntries(const Object& list, std::string_view what) {
        // Slot 0 is _items and slot 1 is _size; _version is not used. The array may be longer than
        // the list, as a list keeps spare room: with size 3 and length 4, entries 0 to 2 must be
        // present and entry 3 must be null.
        const Value& items = list.members[0];
        if (items.tag != Value::Tag::Reference) throw Failure{fmt::format("the {} list has no item array", what)};
        const Object& array = _objects.at(items.id);
        std::int32_t size = AsInt(list.members[1]);
        if (size < 0 || size > array.length) {
            throw Failure{fmt::format("the {} list's size {} lies outside its {} items", what, size, array.length)};
        }
        std::vector<std::int32_t> entries;
        for (const auto& [index, id] : array.elements) {
            if (index >= size) throw Failure{fmt::format("the {} list holds an entry beyond its size", what)};
            // The pairs ascend by index, so each must match the number of entries collected so
            // far. For indices 0 and 2, the second pair meets a count of 1, and entry 1 is
            // reported as null.
            if (index != static_cast<std::int32_t>(entries.size())) {
                throw Failure{fmt::format("{} {} is null", what, entries.size())};
            }
            entries.push_back(id);
        }
        // Catches nulls at the end of the list, which have no later pair to expose them: size 3
        // with entries 0 and 1 only stops here.
        if (static_cast<std::int32_t>(entries.size()) != size) {
            throw Failure{fmt::format("{} {} is null", what, entries.size())};
        }
        // Shared objects are read once per reference; a stream may not make more of them than it has bytes.
        _materialised += entries.size();
        // The total runs over all lists of the parse. Without it, 1000 ticks sharing one list of
        // 1000 flags would grow into a million flags from a small stream.
        if (_materialised > _in.size()) throw Failure{"the stream shares its objects too many times"};
        return entries;
    }

    // Relies on CheckReferences having passed: the lookups by id cannot miss, and each object has
    // the members of its class. The numbers in brackets are positions in the schema.
    RaceRecord Bind() {
        auto root = _objects.find(_rootId);
        if (root == _objects.end()) throw Failure{fmt::format("the root object {} is not in the stream", _rootId)};
        if (root->second.kind != Kind::Record) {
            throw Failure{
                fmt::format("the root object is a '{}', not a '{}'", NameOf(root->second.kind), gf::kRecordClass)};
        }
        const std::vector<Value>& m = root->second.members;
        RaceRecord record;
        record.raceStateResult = static_cast<RaceRecord::RaceStateResult>(AsInt(m[0]));
        record.raceTime = Finite(m[1], "raceTime");
        if (m[2].tag != Value::Tag::Reference) throw Failure{"the recording has no tick list"};
        std::vector<std::int32_t> tickIds = ListEntries(_objects.at(m[2].id), "tick");
        // A successful read therefore yields at least one tick.
        if (tickIds.empty()) throw Failure{"the recording has no ticks"};
        record.SetCursor(Finite(m[3], "_lastTimeStamp"), AsInt(m[4]));

        record.ticks.reserve(tickIds.size());
        for (std::size_t i = 0; i < tickIds.size(); ++i) {
            const std::vector<Value>& t = _objects.at(tickIds[i]).members;
            RaceRecord::Tick tick;
            std::string where = fmt::format("tick {}", i);
            // Entry f is filled from member f, so this list must keep the order of the tick's
            // first nine schema members. Swapping two pointers would compile and quietly swap the
            // values.
            float* fields[] = {&tick.timestamp, &tick.px, &tick.py, &tick.pz,        &tick.qx,
                               &tick.qy,        &tick.qz, &tick.qw, &tick.speedUnits};
            for (std::size_t f = 0; f < std::size(fields); ++f) {
                *fields[f] = Finite(t[f], fmt::format("{} of {}", ShapeOf(Kind::Tick).members[f].name, where));
            }
            tick.gear = AsInt(t[9]);
            if (t[10].tag != Value::Tag::Reference) throw Failure{fmt::format("{} has no race location", where)};
            const std::vector<Value>& at = _objects.at(t[10].id).members;
            // The values are copied, so ticks that share one location object in the stream end up
            // independent of each other.
            tick.raceLocation = RaceLocation(AsInt(at[0]), AsInt(at[1]), Finite(at[2], "percentage of " + where));
            if (t[11].tag == Value::Tag::Reference) {
                std::vector<std::int32_t> flagIds = ListEntries(_objects.at(t[11].id), "flag");
                // A null list leaves the flags unset, while an empty list gives a set but empty
                // vector.
                tick.flags.emplace();
                tick.flags->reserve(flagIds.size());
                for (std::int32_t flagId : flagIds) {
                    const std::vector<Value>& f = _objects.at(flagId).members;
                    tick.flags->emplace_back(static_cast<RaceRecord::Flag::Id>(AsInt(f[0])), f[1].bits != 0);
                }
            }
            record.ticks.push_back(std::move(tick));
        }
        return record;
    }

    std::span<const std::uint8_t> _in;
    // Next byte to read; never greater than the input's size, which the length checks rely on.
    std::size_t _pos = 0;
    std::int32_t _rootId = 0;
    // List entries handed out so far, over the whole parse.
    std::size_t _materialised = 0;
    std::unordered_map<std::int32_t, std::string_view> _libraries;
    std::unordered_map<std::int32_t, Metadata> _metadata;
    std::unordered_map<std::int32_t, Object> _objects;
};

}  // namespace

// On failure the result is empty and error holds the reason; on success error is left as it was.
// Running out of memory is reported the same way, so a stream that needs too much does not end the
// program. The record owns its data, so the input may be released after the call.
std::optional<RaceRecord> GhostStreamReader::Read(std::span<const std::uint8_t> stream, std::string& error) {
    try {
        return Parser(stream).Run();
    } catch (const Failure& failure) {
        error = failure.message;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    return std::nullopt;
}

}  // namespace sv
