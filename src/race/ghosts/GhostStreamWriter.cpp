/*
 * Turns a RaceRecord into the bytes of one MS-NRBF stream. Write builds a Writer for a single Run,
 * which puts out the stream header, the root object, then whatever waits in a first-in first-out
 * queue, and last the end record. Writing an object hands out ids for the objects it refers to and
 * queues them, so the graph comes out breadth first: tick list, tick array, the ticks, then their
 * locations and flag lists. The id counter, the library id and the map of classes already
 * described are shared throughout, so the order of calls decides the bytes.
 */
#include "race/ghosts/GhostStreamWriter.h"

#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <string_view>

#include "race/ghosts/GhostFormat.h"
#include "race/ghosts/RaceRecord.h"

namespace sv {

namespace gf = ghostformat;

namespace {

constexpr std::int32_t kFirstListCapacity = 4;
constexpr int kNullRunShortLimit = 256;  ///< Runs below this many nulls take the one-byte count record.

class ByteSink {
public:
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void Record(gf::RecordType type) { U8(static_cast<std::uint8_t>(type)); }
    // The low byte goes first whatever the host's byte order: 258 gives 02 01 00 00.
    void I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void F32(float v) { I32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    /// Length in 7-bit groups, low first, then the UTF-8 bytes.
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // The high bit marks that another group follows. A length of 300 becomes AC 02: the low
        // seven bits 2C with the mark, then 300 >> 7 = 2.
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    void Type(gf::BinaryType t) { U8(static_cast<std::uint8_t>(t)); }
    void Primitive(gf::PrimitiveType t) { U8(static_cast<std::uint8_t>(t)); }

    std::vector<std::uint8_t> bytes;
};

/// One object waiting to be written after the object that first referred to it.
struct Pending {
    // Decides which indices count: TickList and TickArray use neither, Flag uses both, the others
    // use tick alone.
    enum class Kind { TickList, TickArray, Tick, Location, FlagList, FlagArray, Flag } kind;
    std::int32_t id;
    std::size_t tick = 0;
    std::size_t flag = 0;
};

// Good for one Run, which moves the bytes out and leaves the ids and class map used up. The record
// is held by reference and must outlive the writer unchanged, as queued entries are indices into
// its ticks and flags.
class Writer {
public:
    explicit Writer(const RaceRecord& record) : _record(record) {}

    std::vector<std::uint8_t> Run() {
        _out.Record(gf::RecordType::SerializedStreamHeader);
        _out.I32(gf::kRootId);
        _out.I32(gf::kHeaderId);
        _out.I32(gf::kMajorVersion);
        _out.I32(gf::kMinorVersion);
        // With root id R, the library takes R+1, the result enumeration -(R+2), the tick list R+3
        // and its array R+4.
        _nextId = gf::kRootId + 1;
        WriteRoot();
        while (!_queue.empty()) {
            // Copied before the pop, which destroys the front entry; writing it may push more
            // entries onto the same queue.
            Pending p = _queue.front();
            _queue.pop_front();
            WritePending(p);
        }
        _out.Record(gf::RecordType::MessageEnd);
        return std::move(_out.bytes);
    }

private:
    // Writes the library record on first use and returns the same id from then on; 0 means not
    // written yet. The first call must fall between two records, or the library record would land
    // inside another one. The root's Head sees to that by calling it before its own record begins.
    std::int32_t Library() {
        if (_libraryId == 0) {
            _libraryId = _nextId++;
            _out.Record(gf::RecordType::BinaryLibrary);
            _out.I32(_libraryId);
            _out.String(gf::kLibraryName);
        }
        return _libraryId;
    }

    void ClassType(std::string_view name) {
        _out.String(name);
        _out.I32(Library());
    }

    /// Writes the record head of an object: its metadata for the first of its class, else a pointer back to it.
    /// `describe` writes the member names and types.
    template <class Describe>
    void Head(std::string_view className, bool systemClass, std::int32_t id, Describe describe) {
        // Later objects of a class carry only their own id and that of the first one, so their
        // values must follow in the same member order as the first one's.
        auto found = _metadata.find(className);
        if (found != _metadata.end()) {
            _out.Record(gf::RecordType::ClassWithId);
            _out.I32(id);
            _out.I32(found->second);
            return;
        }
        std::int32_t library = systemClass ? 0 : Library();
        _metadata.emplace(className, id);
        _out.Record(systemClass ? gf::RecordType::SystemClassWithMembersAndTypes
                                : gf::RecordType::ClassWithMembersAndTypes);
        _out.I32(id);
        _out.String(className);
        describe();
        // The library id closes the metadata, after the member types; a system class record has no
        // such field.
        if (!systemClass) _out.I32(library);
    }

    void Names(std::initializer_list<std::string_view> names) {
        _out.I32(static_cast<std::int32_t>(names.size()));
        for (std::string_view n : names) _out.String(n);
    }

    /// An enumeration, inline as a value type with a negative id.
    void Enum(std::string_view className, std::int32_t value) {
        // Takes a number from the shared counter and negates it, so it can't clash with a
        // referenced object. No member reference names it, but it enters the class map, so later
        // values of the same enumeration point back to the negative id.
        std::int32_t id = -(_nextId++);
        Head(className, false, id, [&] {
            Names({gf::kEnumValueMember});
            _out.Type(gf::BinaryType::Primitive);
            _out.Primitive(gf::PrimitiveType::Int32);
        });
        _out.I32(value);
    }

    // Promises an object: the id is written now and kept in the queue entry, and WritePending
    // later writes the object under it. Each call makes a new id, so two referrers never share an
    // object.
    void Reference(Pending::Kind kind, std::size_t tick = 0, std::size_t flag = 0) {
        std::int32_t id = _nextId++;
        _out.Record(gf::RecordType::MemberReference);
        _out.I32(id);
        _queue.push_back({kind, id, tick, flag});
    }

    void WriteRoot() {
        const std::string tickList = gf::ListClassName(gf::kTickClass);
        Head(gf::kRecordClass, false, gf::kRootId, [&] {
            // Names come first, then one type per member, then the type details in the same order.
            // The values written after Head follow that order too, so a changed member must change
            // in all four places. The other describe lambdas work the same way.
            Names({"raceStateResult", "raceTime", "ticks", "_lastTimeStamp", "_ghostIndex"});
            _out.Type(gf::BinaryType::Class);
            _out.Type(gf::BinaryType::Primitive);
            _out.Type(gf::BinaryType::SystemClass);
            _out.Type(gf::BinaryType::Primitive);
            _out.Type(gf::BinaryType::Primitive);
            ClassType(gf::kStateResultClass);
            _out.Primitive(gf::PrimitiveType::Single);
            _out.String(tickList);
            _out.Primitive(gf::PrimitiveType::Single);
            _out.Primitive(gf::PrimitiveType::Int32);
        });
        Enum(gf::kStateResultClass, static_cast<std::int32_t>(_record.raceStateResult));
        _out.F32(_record.raceTime);
        Reference(Pending::Kind::TickList);
        _out.F32(_record.lastTimeStamp());
        _out.I32(_record.ghostIndex());
    }

    // The items go out as a reference to a separate array object. The tick index is passed on for
    // a flag array, which needs it to find its flags; the tick array ignores it.
    void List(std::string_view elementClass, std::string_view arrayClass, std::int32_t id, std::int32_t size,
              Pending::Kind arrayKind, std::size_t tick) {
        Head(gf::ListClassName(elementClass), true, id, [&] {
            Names({"_items", "_size", "_version"});
            _out.Type(gf::BinaryType::Class);
            _out.Type(gf::BinaryType::Primitive);
            _out.Type(gf::BinaryType::Primitive);
            ClassType(arrayClass);
            _out.Primitive(gf::PrimitiveType::Int32);
            _out.Primitive(gf::PrimitiveType::Int32);
        });
        Reference(arrayKind, tick);
        _out.I32(size);
        _out.I32(size);  // One change per addition.
    }

    // The array is as long as the list's capacity, not its size: 5 elements give a length of 8,
    // filled by five references and a run of 3 nulls. The loop index selects a tick in the tick
    // array, but a flag of the given tick in a flag array.
    void Array(std::string_view elementClass, std::int32_t id, std::int32_t size, Pending::Kind elementKind,
               std::size_t tick) {
        std::int32_t capacity = GhostStreamWriter::GrownListCapacity(size);
        _out.Record(gf::RecordType::BinaryArray);
        _out.I32(id);
        _out.U8(gf::kArraySingle);
        _out.I32(1);  // Rank.
        _out.I32(capacity);
        _out.Type(gf::BinaryType::Class);
        ClassType(elementClass);
        for (std::int32_t i = 0; i < size; ++i) {
            if (elementKind == Pending::Kind::Tick) {
                Reference(elementKind, static_cast<std::size_t>(i));
            } else {
                Reference(elementKind, tick, static_cast<std::size_t>(i));
            }
        }
        Nulls(capacity - size);
    }

    // Picks the record by the length of the run: a single null for 3 elements in 4 slots, the
    // one-byte count for 300 in 512 (212 nulls), the four-byte count for 600 in 1024 (424 nulls).
    void Nulls(std::int32_t count) {
        if (count <= 0) return;
        if (count == 1) {
            _out.Record(gf::RecordType::ObjectNull);
        } else if (count < kNullRunShortLimit) {
            _out.Record(gf::RecordType::ObjectNullMultiple256);
            _out.U8(static_cast<std::uint8_t>(count));
        } else {
            _out.Record(gf::RecordType::ObjectNullMultiple);
            _out.I32(count);
        }
    }

    void WritePending(const Pending& p) {
        const auto& ticks = _record.ticks;
        switch (p.kind) {
            case Pending::Kind::TickList:
                List(gf::kTickClass, gf::kTickArrayClass, p.id, static_cast<std::int32_t>(ticks.size()),
                     Pending::Kind::TickArray, 0);
                break;
            case Pending::Kind::TickArray:
                Array(gf::kTickClass, p.id, static_cast<std::int32_t>(ticks.size()), Pending::Kind::Tick, 0);
                break;
            case Pending::Kind::Tick: WriteTick(p.id, p.tick); break;
            case Pending::Kind::Location: {
                const RaceLocation& at = ticks[p.tick].raceLocation;
                Head(gf::kLocationClass, false, p.id, [&] {
                    Names({"section", "chunk", "percentage"});
                    for (int i = 0; i < 3; ++i) _out.Type(gf::BinaryType::Primitive);
                    _out.Primitive(gf::PrimitiveType::Int32);
                    _out.Primitive(gf::PrimitiveType::Int32);
                    _out.Primitive(gf::PrimitiveType::Single);
                });
                _out.I32(at.section);
                _out.I32(at.chunk);
                _out.F32(at.percentage);
                break;
            }
            // WriteTick queues a flag list only when flags holds one, and the array and flag
            // entries stem from that list, so the dereferences here and below have a value.
            case Pending::Kind::FlagList:
                List(gf::kFlagClass, gf::kFlagArrayClass, p.id, static_cast<std::int32_t>(ticks[p.tick].flags->size()),
                     Pending::Kind::FlagArray, p.tick);
                break;
            case Pending::Kind::FlagArray:
                Array(gf::kFlagClass, p.id, static_cast<std::int32_t>(ticks[p.tick].flags->size()), Pending::Kind::Flag,
                      p.tick);
                break;
            case Pending::Kind::Flag: {
                const RaceRecord::Flag& flag = (*ticks[p.tick].flags)[p.flag];
                Head(gf::kFlagClass, false, p.id, [&] {
                    Names({"id", "enabled"});
                    _out.Type(gf::BinaryType::Class);
                    _out.Type(gf::BinaryType::Primitive);
                    ClassType(gf::kFlagIdClass);
                    _out.Primitive(gf::PrimitiveType::Boolean);
                });
                Enum(gf::kFlagIdClass, static_cast<std::int32_t>(flag.id));
                _out.Bool(flag.enabled);
                break;
            }
        }
    }

    void WriteTick(std::int32_t id, std::size_t index) {
        const RaceRecord::Tick& t = _record.ticks[index];
        Head(gf::kTickClass, false, id, [&] {
            Names(
                {"timestamp", "px", "py", "pz", "qx", "qy", "qz", "qw", "speedUnits", "gear", "raceLocation", "flags"});
            for (int i = 0; i < 10; ++i) _out.Type(gf::BinaryType::Primitive);
            _out.Type(gf::BinaryType::Class);
            _out.Type(gf::BinaryType::SystemClass);
            for (int i = 0; i < 9; ++i) _out.Primitive(gf::PrimitiveType::Single);
            _out.Primitive(gf::PrimitiveType::Int32);
            ClassType(gf::kLocationClass);
            _out.String(gf::ListClassName(gf::kFlagClass));
        });
        for (float v : {t.timestamp, t.px, t.py, t.pz, t.qx, t.qy, t.qz, t.qw, t.speedUnits}) _out.F32(v);
        _out.I32(t.gear);
        Reference(Pending::Kind::Location, index);
        // Absent flags become a null member, whereas a list that is present but empty still gets a
        // list object and an array of length 0.
        if (t.flags) {
            Reference(Pending::Kind::FlagList, index);
        } else {
            _out.Record(gf::RecordType::ObjectNull);
        }
    }

    const RaceRecord& _record;
    ByteSink _out;
    std::deque<Pending> _queue;
    std::map<std::string, std::int32_t, std::less<>> _metadata;  ///< Class name -> id of its first object.
    std::int32_t _nextId = 0;
    std::int32_t _libraryId = 0;
};

}  // namespace

std::int32_t GhostStreamWriter::GrownListCapacity(std::int32_t size) {
    if (size <= 0) return 0;
    std::int32_t capacity = kFirstListCapacity;
    while (capacity < size) {
        // Stops before doubling would overflow: once capacity is 2^30, a larger size is returned
        // as it is.
        if (capacity > std::numeric_limits<std::int32_t>::max() / 2) return size;
        capacity *= 2;
    }
    return capacity;
}

std::vector<std::uint8_t> GhostStreamWriter::Write(const RaceRecord& record) {
    return Writer(record).Run();
}

}  // namespace sv
