// The saved player record: reset values, and the mapping to and from its NRBF object graph.
#include "game/profile/PlayerData.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "game/profile/Nrbf.h"

namespace {

// Maps PlayerData to .NET's binary serialization format and back, led by the table
// kPlayerRecordFields, which building, reading, resetting, mending and checking walk, branching on
// the member's type. ToNrbf passes the graph from a GraphBuilder to nrbf::Write. FromNrbf parses
// bytes with nrbf::Read, lets a RecordReader fill the record, then has MendListLengths bring the
// lists to their reset lengths. The two directions meet in listShapes: the reader notes each
// list's size, capacity and version under its key, and the builder uses them to write an unresized
// list with the layout it had.
constexpr const char* kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr const char* kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Used both ways: the builder starts its list class names with it, and ListObject accepts any
// class whose name starts so. The item type is therefore checked later, from the array itself.
constexpr const char* kListPrefix = "System.Collections.Generic.List`1[[";
constexpr const char* kClassName = "PlayerData";

using IntMember = int PlayerRecord::*;
using BoolMember = bool PlayerRecord::*;
using IntListMember = std::vector<int> PlayerRecord::*;
using IntListListMember = std::vector<std::vector<int>> PlayerRecord::*;

// Joins several lambdas into one visitor. std::visit compiles only if each type in the variant has
// a handler, so a new kind of field shows up as an error at the visits below.
template <class... Fns>
struct Overloaded : Fns... {
    using Fns::operator()...;
};
// Spelled out for compilers without deduction for aggregates (the fuzz build's clang).
template <class... Fns>
Overloaded(Fns...) -> Overloaded<Fns...>;

bool IsList(const RecordField& field) {
    return std::holds_alternative<IntListMember>(field.member) ||
           std::holds_alternative<IntListListMember>(field.member);
}

// Whether a record holds the field at all: one from before themes has no themes.
bool Holds(const PlayerData& data, const RecordField& field) {
    return data.hasThemes || !field.sinceThemes;
}

std::string IntListClass() {
    return std::string(kListPrefix) + "System.Int32, " + kCoreLibrary + "]]";
}

// The inner list's full class name, library included, becomes the item type between the double
// brackets, so a change to IntListClass carries over here.
std::string IntListListClass() {
    return std::string(kListPrefix) + IntListClass() + ", " + kCoreLibrary + "]]";
}

// ---------------------------------------------------------------------------------------------
// List layout

// The capacity a .NET list reaches when grown by Add calls from the given capacity.
int GrownCapacity(int capacity, int size) {
    while (capacity < size) {
        // Doubling would overflow int here, so the exact size is used instead.
        if (capacity > std::numeric_limits<int>::max() / 2) return size;
        capacity = capacity == 0 ? 4 : capacity * 2;
    }
    return capacity;
}

// The counter wraps like the .NET one; unsigned arithmetic keeps that defined.
int AddToVersion(int version, std::int64_t changes) {
    return static_cast<int>(static_cast<std::uint32_t>(version) +
                            static_cast<std::uint32_t>(changes));
}

// Chooses the size, capacity and version to write for a list. The capacity returned is at least
// size on each path, and the builder relies on that when it fills an array of that length. The
// parameter addedThenSet counts entries changed after being added, and matters only for a list
// without a usable recorded shape.
NrbfListShape ShapeFor(const PlayerData& data, const std::string& key, int size, int addedThenSet) {
    auto it = data.listShapes.find(key);
    // No usable shape means a list made in this program. It is written as if filled by Add calls
    // and then set entry by entry: {0, 0, 5} gets size 3, capacity 4 and version 3 + 1 = 4.
    if (it == data.listShapes.end() || it->second.capacity < 0 || it->second.size < 0) {
        return {size, GrownCapacity(0, size), AddToVersion(size, addedThenSet)};
    }
    const NrbfListShape& old = it->second;
    // Entries changed in place do not alter the shape; only a change of length does.
    if (old.size == size && old.capacity >= size) return old;
    // Adds and removals since the read each count one change; removals leave the capacity.
    std::int64_t changes = std::int64_t(size) - old.size;
    // From size 4, capacity 4, version 10: growing to 6 gives capacity 8 and version 12, and
    // shrinking to 2 gives capacity 4 and version 12.
    return {size, GrownCapacity(old.capacity, size),
            AddToVersion(old.version, changes < 0 ? -changes : changes)};
}

// Serves as the count of entries set after adding: each entry is taken to start at 0, so only
// non-zero ones cost a further change.
int NonZero(const std::vector<int>& list) {
    int n = 0;
    for (int v : list) n += v != 0;
    return n;
}

// Builds the graph for one record. It keeps a reference to that record, which must outlive it, and
// Build moves the graph out, so a builder serves for a single call.
class GraphBuilder {
public:
    // Both list classes are registered once, up front, and the list objects then refer to them by
    // index. The member order given here is the order ListMembers must follow.
    explicit GraphBuilder(const PlayerData& data) : data_(data) {
        intList_ = graph_.AddClass({IntListClass(),
                                    nrbf::kNoLibrary,
                                    {"_items", "_size", "_version"},
                                    {nrbf::TypeInfo::PrimitiveArray(nrbf::PrimitiveType::kInt32),
                                     nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::kInt32),
                                     nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::kInt32)}});
        intListList_ = graph_.AddClass({IntListListClass(),
                                        nrbf::kNoLibrary,
                                        {"_items", "_size", "_version"},
                                        {nrbf::TypeInfo::SystemClass(IntListClass() + "[]"),
                                         nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::kInt32),
                                         nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::kInt32)}});
    }

    nrbf::Graph Build();

private:
    nrbf::ObjectIndex IntList(const std::string& key, const std::vector<int>& list);
    nrbf::ObjectIndex IntListList(const std::string& key,
                                  const std::vector<std::vector<int>>& lists);
    // Values in the order _items, _size, _version. The capacity is no member of its own; it shows
    // only as the length of the items array.
    std::vector<nrbf::Value> ListMembers(nrbf::ObjectIndex items, const NrbfListShape& shape) {
        return {nrbf::Value::Reference(items), nrbf::Value::Int32(shape.size),
                nrbf::Value::Int32(shape.version)};
    }

    const PlayerData& data_;
    nrbf::Graph graph_;
    std::size_t intList_ = 0;
    std::size_t intListList_ = 0;
    // A .NET list that never held an item shares one static empty array per item type.
    std::optional<nrbf::ObjectIndex> emptyInts_;
    // Kept apart from emptyInts_ because the two arrays have different item types and cannot stand
    // in for each other.
    std::optional<nrbf::ObjectIndex> emptyLists_;
};

nrbf::ObjectIndex GraphBuilder::IntList(const std::string& key, const std::vector<int>& list) {
    const NrbfListShape shape = ShapeFor(data_, key, int(list.size()), NonZero(list));
    nrbf::ObjectIndex items = 0;
    // Only capacity 0 shares the array. A list that was emptied but kept its capacity gets an
    // array of its own, as it would have in .NET.
    if (shape.capacity == 0 && emptyInts_) {
        items = *emptyInts_;
    } else {
        std::vector<std::uint64_t> bits(std::size_t(shape.capacity), 0);
        // The cast to 32 bits unsigned keeps a negative number from being sign-extended into the
        // 64-bit slot: -1 is held as 0xFFFFFFFF. Slots past the list's end stay 0, so {1, 2, 3}
        // with capacity 4 is written as 1, 2, 3, 0.
        for (std::size_t i = 0; i < list.size(); ++i) bits[i] = std::uint32_t(list[i]);
        items = graph_.AddPrimitiveArray(nrbf::PrimitiveType::kInt32, std::move(bits));
        if (shape.capacity == 0) emptyInts_ = items;
    }
    return graph_.AddClassObject(intList_, ListMembers(items, shape));
}

nrbf::ObjectIndex GraphBuilder::IntListList(const std::string& key,
                                            const std::vector<std::vector<int>>& lists) {
    // The outer list passes 0 because its entries are only added, never set afterwards; a new
    // outer list of 5 gets version 5 and capacity 8.
    const NrbfListShape shape = ShapeFor(data_, key, int(lists.size()), 0);
    std::vector<nrbf::Value> refs(std::size_t(shape.capacity));
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Each inner list must be in the graph before the outer array can refer to it. Its key is
        // the field name plus the index, such as name[2], the same form the reader records shapes
        // under.
        refs[i] = nrbf::Value::Reference(IntList(key + "[" + std::to_string(i) + "]", lists[i]));
    }
    nrbf::ObjectIndex items = 0;
    if (shape.capacity == 0 && emptyLists_) {
        items = *emptyLists_;
    } else {
        items = graph_.AddObjectArray(nrbf::TypeInfo::SystemClass(IntListClass()), std::move(refs));
        if (shape.capacity == 0) emptyLists_ = items;
    }
    return graph_.AddClassObject(intListList_, ListMembers(items, shape));
}

// Member names, types and values are pushed together, one of each per field, and must stay in
// step. Their order is that of the field table.
nrbf::Graph GraphBuilder::Build() {
    nrbf::ClassInfo info;
    info.name = kClassName;
    info.library = graph_.AddLibrary(kLibrary);
    std::vector<nrbf::Value> values;
    for (const RecordField& field : kPlayerRecordFields) {
        // A record without themes is written without those members at all, which the reader takes
        // as the sign of the older form.
        if (!Holds(data_, field)) continue;
        info.memberNames.push_back(field.name);
        std::visit(
            Overloaded{
                [&](IntMember m) {
                    info.memberTypes.push_back(
                        nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::kInt32));
                    values.push_back(nrbf::Value::Int32(data_.*m));
                },
                [&](BoolMember m) {
                    info.memberTypes.push_back(
                        nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::kBoolean));
                    values.push_back(nrbf::Value::Boolean(data_.*m));
                },
                [&](IntListMember m) {
                    info.memberTypes.push_back(nrbf::TypeInfo::SystemClass(IntListClass()));
                    values.push_back(nrbf::Value::Reference(IntList(field.name, data_.*m)));
                },
                [&](IntListListMember m) {
                    info.memberTypes.push_back(nrbf::TypeInfo::SystemClass(IntListListClass()));
                    values.push_back(nrbf::Value::Reference(IntListList(field.name, data_.*m)));
                },
            },
            field.member);
    }
    graph_.root = graph_.AddClassObject(graph_.AddClass(std::move(info)), std::move(values));
    // Moved explicitly, since returning a member by name would copy the whole graph.
    return std::move(graph_);
}

// ---------------------------------------------------------------------------------------------
// Reading

class RecordReader {
public:
    // Holds both arguments by reference, so the graph and the record must outlive the reader. The
    // record should be fresh: a failed run leaves it partly filled, and hasThemes is only ever
    // cleared here.
    RecordReader(const nrbf::Graph& graph, PlayerData& out) : graph_(graph), out_(out) {}

    bool Run();
    const std::string& error() const { return error_; }

private:
    // Returns false so that a caller can set the reason and give up in one statement.
    bool Fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }
    const nrbf::Object* ListObject(const std::string& key, const nrbf::Value& value);
    bool IntList(const std::string& key, const nrbf::Value& value, std::vector<int>& out);
    bool IntListList(const std::string& key, const nrbf::Value& value,
                     std::vector<std::vector<int>>& out);

    const nrbf::Graph& graph_;
    PlayerData& out_;
    std::string error_;
};

// The list object a member refers to, checked to be a .NET generic list with its three fields;
// records its shape under key. Null (with error_ set) when it is not.
const nrbf::Object* RecordReader::ListObject(const std::string& key, const nrbf::Value& value) {
    if (value.IsNull()) {
        Fail(key + " is null");
        return nullptr;
    }
    if (!value.IsReference()) {
        Fail(key + " is not a list");
        return nullptr;
    }
    const nrbf::Object& list = graph_.objects[value.target];
    if (list.kind != nrbf::ObjectKind::kClass ||
        graph_.classes[list.classIndex].name.rfind(kListPrefix, 0) != 0) {
        Fail(key + " is not a generic list");
        return nullptr;
    }
    const nrbf::Value* items = graph_.Member(value.target, "_items");
    const nrbf::Value* size = graph_.Member(value.target, "_size");
    const nrbf::Value* version = graph_.Member(value.target, "_version");
    if (!items || !items->IsReference() || !size || !size->AsInt32() || !version ||
        !version->AsInt32()) {
        Fail(key + " lacks the list fields _items, _size and _version");
        return nullptr;
    }
    const nrbf::Object& array = graph_.objects[items->target];
    // Primitive arrays keep their entries in elements, other objects in values. The kind is looked
    // at here only to count; the callers reject a wrong one.
    std::size_t capacity = array.kind == nrbf::ObjectKind::kPrimitiveArray ? array.elements.size()
                                                                           : array.values.size();
    // The size must fit the array, since the callers index up to it: size 5 over an array of 4 is
    // refused, while size 3 over 4 is normal spare capacity.
    if (*size->AsInt32() < 0 || std::size_t(*size->AsInt32()) > capacity) {
        Fail(key + " claims " + std::to_string(*size->AsInt32()) + " entries in an array of " +
             std::to_string(capacity));
        return nullptr;
    }
    // Returned is the items array, not the list object, so the size reaches the callers only
    // through this entry.
    out_.listShapes[key] = {*size->AsInt32(), int(capacity), *version->AsInt32()};
    return &array;
}

bool RecordReader::IntList(const std::string& key, const nrbf::Value& value,
                           std::vector<int>& out) {
    const nrbf::Object* array = ListObject(key, value);
    if (!array) return false;
    if (array->kind != nrbf::ObjectKind::kPrimitiveArray ||
        array->elementType.primitiveType != nrbf::PrimitiveType::kInt32) {
        return Fail(key + " is not a list of Int32");
    }
    const std::size_t size = std::size_t(out_.listShapes[key].size);
    out.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Goes back through 32 bits unsigned, undoing the builder's widening: 0xFFFFFFFF becomes
        // -1.
        out[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(array->elements[i]));
    }
    return true;
}

bool RecordReader::IntListList(const std::string& key, const nrbf::Value& value,
                               std::vector<std::vector<int>>& out) {
    const nrbf::Object* array = ListObject(key, value);
    if (!array) return false;
    if (array->kind != nrbf::ObjectKind::kObjectArray) {
        return Fail(key + " is not a list of lists");
    }
    const std::size_t size = std::size_t(out_.listShapes[key].size);
    // Sized before the loop so that each inner list is read straight into its place. Array slots
    // past the size are not looked at, so empty ones there do not matter.
    out.assign(size, {});
    for (std::size_t i = 0; i < size; ++i) {
        // A null or malformed inner list fails the whole record, with its index in the message.
        if (!IntList(key + "[" + std::to_string(i) + "]", array->values[i], out[i])) return false;
    }
    return true;
}

// Checks the class name, then the member names, then reads field by field in table order. The
// first problem ends the run.
bool RecordReader::Run() {
    const nrbf::Object& root = graph_.objects[graph_.root];
    if (root.kind != nrbf::ObjectKind::kClass ||
        graph_.classes[root.classIndex].name != kClassName) {
        return Fail("the file does not hold a PlayerData record");
    }
    const nrbf::ClassInfo& info = graph_.classes[root.classIndex];
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        const std::string& name = info.memberNames[i];
        bool known = false;
        for (const RecordField& field : kPlayerRecordFields) known = known || name == field.name;
        // Refused, not skipped, because the builder writes only the table's fields and the extra
        // value would be lost at the next save.
        if (!known) return Fail("PlayerData has an unknown member " + name);
        for (std::size_t j = 0; j < i; ++j) {
            // The lookup by name below yields a single value, so a second member of the same name
            // would go unnoticed.
            if (info.memberNames[j] == name) return Fail("PlayerData member " + name + " twice");
        }
    }
    for (const RecordField& field : kPlayerRecordFields) {
        const nrbf::Value* value = graph_.Member(graph_.root, field.name);
        // Only fields marked sinceThemes may be absent or null. They are emptied and the record is
        // flagged as the older form; any other missing field is an error.
        if (field.sinceThemes && (!value || value->IsNull())) {
            out_.hasThemes = false;  // written before themes existed
            VisitRecordField(field, out_, [](auto& member) { member = {}; });
            continue;
        }
        if (!value) return Fail(std::string("PlayerData lacks the member ") + field.name);
        const bool read = std::visit(
            Overloaded{
                [&](IntMember m) {
                    if (!value->AsInt32())
                        return Fail(std::string(field.name) + " is not an Int32");
                    out_.*m = *value->AsInt32();
                    return true;
                },
                [&](BoolMember m) {
                    if (!value->AsBoolean())
                        return Fail(std::string(field.name) + " is not a Boolean");
                    out_.*m = *value->AsBoolean();
                    return true;
                },
                [&](IntListMember m) { return IntList(field.name, *value, out_.*m); },
                [&](IntListListMember m) { return IntListList(field.name, *value, out_.*m); },
            },
            field.member);
        if (!read) return false;
    }
    return true;
}

// The error pointer may be null when the caller wants only the answer.
bool CheckLength(const std::string& name, std::size_t actual, int expected, std::string* error) {
    if (actual == std::size_t(expected)) return true;
    if (error) {
        *error = name + " has " + std::to_string(actual) + " entries where " +
                 std::to_string(expected) + " are expected";
    }
    return false;
}

}  // namespace

// Number and boolean fields keep the values PlayerData starts with; only lists are filled here. A
// length of 4 with a first entry of 1 gives {1, 0, 0, 0}.
PlayerData PlayerData::Initial() {
    PlayerData d;
    for (const RecordField& field : kPlayerRecordFields) {
        std::visit(Overloaded{
                       [](IntMember) {},
                       [](BoolMember) {},
                       [&](IntListMember m) {
                           (d.*m).assign(std::size_t(field.length.entries), 0);
                           // A table length of 0 leaves no first entry to set.
                           if (!(d.*m).empty()) (d.*m)[0] = field.firstEntry;
                       },
                       [&](IntListListMember m) {
                           // Inner lists may differ in length, so each asks the table for its own
                           // by index; their entries are all 0.
                           for (std::size_t i = 0; i < std::size_t(field.length.entries); ++i)
                               (d.*m).emplace_back(field.length.InnerEntries(i), 0);
                       },
                   },
                   field.member);
    }
    return d;
}

std::vector<int> PlayerData::InitialThemes() {
    return Initial().themes;
}

// Compares the PlayerRecord part and the themes flag; nothing else that PlayerData adds takes
// part.
bool PlayerData::operator==(const PlayerData& o) const {
    return static_cast<const PlayerRecord&>(*this) == o && hasThemes == o.hasThemes;
}

std::string ToNrbf(const PlayerData& data) {
    std::string error;
    // The graph is built from the record's own types, so the writer cannot refuse it.
    std::optional<std::string> bytes = nrbf::Write(GraphBuilder(data).Build(), &error);
    // An empty string stands for a failed write, and the writer's reason is dropped.
    return bytes ? std::move(*bytes) : std::string();
}

// Bytes that cannot be parsed or do not form a player record give nullopt and a reason. Lists of
// the wrong length are no error: they are mended, and a line on each change is appended to mended,
// after what it already holds. Both pointers may be null.
std::optional<PlayerData> FromNrbf(std::string_view bytes, std::string* error,
                                   std::vector<std::string>* mended) {
    std::string reason;
    std::optional<nrbf::Graph> graph = nrbf::Read(bytes, &reason);
    if (!graph) {
        if (error) *error = "not a readable save file: " + reason;
        return std::nullopt;
    }
    PlayerData data;
    RecordReader reader(*graph, data);
    if (!reader.Run()) {
        if (error) *error = "not a player record: " + reader.error();
        return std::nullopt;
    }
    // Mending leaves listShapes alone, so the next write counts the change. A list read with size
    // 3, capacity 4 and version 7, then filled to 5, is written with capacity 8 and version 9.
    std::vector<std::string> changes = MendListLengths(data);
    if (mended) mended->insert(mended->end(), changes.begin(), changes.end());
    return data;
}

namespace {

// Starts at index from: {7, 8, 9} from 1 gives 8,9. A start at or past the end gives an empty
// text.
std::string JoinInts(const std::vector<int>& values, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < values.size(); ++i) {
        if (i > from) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

// One list to the length of its reset counterpart; a line for the log when it changed.
void MendList(const std::string& name, std::vector<int>& list, const std::vector<int>& reset,
              std::vector<std::string>& out) {
    const std::size_t had = list.size();
    if (had == reset.size()) return;
    std::string line = name + " had " + std::to_string(had) + " entries, ";
    if (had < reset.size()) {
        // Only the missing tail is copied from the reset list; entries the player already has keep
        // their places.
        list.insert(list.end(), reset.begin() + std::ptrdiff_t(had), reset.end());
        line += "filled up to " + std::to_string(reset.size());
    } else {
        // The line is put together before the resize, while the dropped values still exist.
        // Cutting {1, 0, 2, 3} to 3 logs that 3 was dropped.
        line += "cut to " + std::to_string(reset.size()) + " (dropped " +
                JoinInts(list, reset.size()) + ")";
        list.resize(reset.size());
    }
    out.push_back(std::move(line));
}

// Fixes the number of lists first, then the length of each. Lists added from the reset value
// already fit, so they produce no second line.
void MendLists(const std::string& name, std::vector<std::vector<int>>& lists,
               const std::vector<std::vector<int>>& reset, std::vector<std::string>& out) {
    const std::size_t had = lists.size();
    if (had != reset.size()) {
        std::string line = name + " had " + std::to_string(had) + " lists, ";
        if (had < reset.size()) {
            lists.insert(lists.end(), reset.begin() + std::ptrdiff_t(had), reset.end());
            line += "filled up to " + std::to_string(reset.size());
        } else {
            line += "cut to " + std::to_string(reset.size()) + " (dropped";
            for (std::size_t i = reset.size(); i < had; ++i)
                line += " [" + JoinInts(lists[i], 0) + "]";
            line += ")";
            lists.resize(reset.size());
        }
        out.push_back(std::move(line));
    }
    // The outer lengths are equal by now, which keeps reset[i] in range.
    for (std::size_t i = 0; i < lists.size(); ++i)
        MendList(name + "[" + std::to_string(i) + "]", lists[i], reset[i], out);
}

}  // namespace

// Returns one line per change, so an empty result means the record was already in shape.
std::vector<std::string> MendListLengths(PlayerData& d) {
    const PlayerData reset = PlayerData::Initial();
    std::vector<std::string> out;
    for (const RecordField& field : kPlayerRecordFields) {
        // Without this, a record from before themes would have its empty themes list filled and
        // reported as mended.
        if (!Holds(d, field)) continue;
        std::visit(Overloaded{
                       [](IntMember) {},
                       [](BoolMember) {},
                       [&](IntListMember m) { MendList(field.name, d.*m, reset.*m, out); },
                       [&](IntListListMember m) { MendLists(field.name, d.*m, reset.*m, out); },
                   },
                   field.member);
    }
    return out;
}

// Turns a record without themes into one that holds them, replacing whatever themes it had with
// the reset values.
void AddCosmeticData(PlayerData& record) {
    record.themes = PlayerData::InitialThemes();
    record.hasThemes = true;
    // Without a recorded shape the builder lays the list out as a new one. The key has to equal
    // the field's name in the table.
    record.listShapes.erase("themes");
}

// Only reports, unlike MendListLengths: the record is left as it is and the first wrong list is
// named in error.
bool CheckListLengths(const PlayerData& d, std::string* error) {
    // The outer lengths of every list first, then the inner lists, so the error names the
    // same list whichever way the record is off.
    for (const RecordField& field : kPlayerRecordFields) {
        if (!IsList(field) || !Holds(d, field)) continue;
        const std::size_t size = VisitRecordField(field, d, [](const auto& member) -> std::size_t {
            // The lambda is compiled for the number and boolean members too, which have no size().
            // The 0 is there for them, though IsList has already skipped such fields.
            if constexpr (requires { member.size(); }) {
                return member.size();
            } else {
                return 0;
            }
        });
        if (!CheckLength(field.name, size, field.length.entries, error)) return false;
    }
    for (const RecordField& field : kPlayerRecordFields) {
        if (!std::holds_alternative<IntListListMember>(field.member)) continue;
        const auto& lists = d.*std::get<IntListListMember>(field.member);
        // The first pass has settled the outer lengths, so i stays within what the table describes
        // for the fields it checked.
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (!CheckLength(std::string(field.name) + "[" + std::to_string(i) + "]",
                             lists[i].size(), field.length.InnerEntries(i), error)) {
                return false;
            }
        }
    }
    return true;
}
