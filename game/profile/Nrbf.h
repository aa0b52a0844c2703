// MS-NRBF (.NET binary serialisation) as an object graph: a bounded reader and a writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

// The primitive kinds a stream can name. Char and Decimal have variable-length encodings that
// nothing here needs; the reader refuses them rather than guess.
enum class PrimitiveType : std::uint8_t {
    kBoolean = 1,
    kByte = 2,
    kChar = 3,
    kDecimal = 5,
    kDouble = 6,
    kInt16 = 7,
    kInt32 = 8,
    kInt64 = 9,
    kSByte = 10,
    kSingle = 11,
    kTimeSpan = 12,
    kDateTime = 13,
    kUInt16 = 14,
    kUInt32 = 15,
    kUInt64 = 16,
    kNull = 17,
    kString = 18,
};

// How a member (or an array element) is declared in a class layout.
enum class BinaryType : std::uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};

// Byte size of a fixed-size primitive; 0 for the kinds the reader and writer refuse.
std::size_t PrimitiveSize(PrimitiveType type);

// Index of a library in Graph::libraries; kNoLibrary marks the runtime's own (system) types.
inline constexpr std::size_t kNoLibrary = static_cast<std::size_t>(-1);

struct TypeInfo {
    BinaryType binaryType = BinaryType::kPrimitive;
    PrimitiveType primitiveType = PrimitiveType::kInt32;  // kPrimitive and kPrimitiveArray
    std::string className;                                // kSystemClass and kClass
    std::size_t library = kNoLibrary;                     // kClass

    static TypeInfo Primitive(PrimitiveType type);
    static TypeInfo PrimitiveArray(PrimitiveType type);
    static TypeInfo SystemClass(std::string name);
    static TypeInfo Of(BinaryType binaryType);
    bool operator==(const TypeInfo&) const = default;
};

using ObjectIndex = std::size_t;  // position in Graph::objects

enum class ValueKind : std::uint8_t { kNull, kPrimitive, kReference };

// A member value or an array item: null, a primitive held as its little-endian bits, or a
// reference to another object of the graph.
struct Value {
    ValueKind kind = ValueKind::kNull;
    PrimitiveType primitiveType = PrimitiveType::kNull;
    std::uint64_t bits = 0;
    ObjectIndex target = 0;

    static Value Null() { return {}; }
    static Value Primitive(PrimitiveType type, std::uint64_t bits);
    static Value Int32(std::int32_t v);
    static Value Boolean(bool v);
    static Value Reference(ObjectIndex target);

    bool IsNull() const { return kind == ValueKind::kNull; }
    bool IsReference() const { return kind == ValueKind::kReference; }
    std::optional<std::int32_t> AsInt32() const;
    std::optional<bool> AsBoolean() const;
    bool operator==(const Value&) const = default;
};

// A class layout, shared by every object of that class so that a stream naming one layout
// many times costs its bytes once.
struct ClassInfo {
    std::string name;
    std::size_t library = kNoLibrary;
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes;
    bool operator==(const ClassInfo&) const = default;
};

enum class ObjectKind : std::uint8_t { kClass, kString, kPrimitiveArray, kObjectArray };

struct Object {
    ObjectKind kind = ObjectKind::kClass;
    // The id the stream gave the object; kept for messages only, the writer numbers afresh.
    std::int32_t id = 0;
    std::size_t classIndex = 0;           // kClass: position in Graph::classes
    std::vector<Value> values;            // kClass: one per member; kObjectArray: the items
    std::string text;                     // kString
    TypeInfo elementType;                 // kPrimitiveArray and kObjectArray
    std::vector<std::uint64_t> elements;  // kPrimitiveArray: each element's bits

    bool operator==(const Object&) const = default;
};

struct Graph {
    std::vector<std::string> libraries;
    std::vector<ClassInfo> classes;
    std::vector<Object> objects;
    ObjectIndex root = 0;

    std::size_t AddLibrary(std::string name);
    std::size_t AddClass(ClassInfo info);
    ObjectIndex AddObject(Object object);
    ObjectIndex AddClassObject(std::size_t classIndex, std::vector<Value> values);
    ObjectIndex AddString(std::string text);
    ObjectIndex AddPrimitiveArray(PrimitiveType type, std::vector<std::uint64_t> elements);
    ObjectIndex AddObjectArray(TypeInfo elementType, std::vector<Value> items);

    // The value of the named member of a class object, or nullptr when it has no such member
    // (or the index is not a class object).
    const Value* Member(ObjectIndex object, std::string_view name) const;
    Value* Member(ObjectIndex object, std::string_view name);

    bool operator==(const Graph&) const = default;
};

// Bounds that keep a hostile stream from costing more than a small multiple of its size.
struct Limits {
    int maxDepth = 64;                      // records nested inside member values
    std::size_t maxObjects = 1u << 20;      // objects defined by the stream
    std::size_t maxArrayLength = 1u << 24;  // items of one array
    std::size_t maxTotalItems = 1u << 20;   // object-array items over the whole stream
};

// Parses a whole stream: header, records, message end, nothing after. Every reference is
// resolved (forward references included) and every declared member type is checked against
// what it refers to. On failure returns nullopt and, when error is given, a sentence naming
// the byte offset and the reason.
std::optional<Graph> Read(std::string_view bytes, std::string* error,
                          const Limits& limits = Limits{});

// Writes the graph the way the .NET writer lays a graph out: the root gets id 1, objects are
// numbered as they are first referenced and written in that order, a library's record comes
// just before the first class that needs it, a class layout is written in full once and by
// reference after, strings are written where first met, and runs of null items are folded.
// Fails (nullopt and a reason) only for a graph that is not well formed.
std::optional<std::string> Write(const Graph& graph, std::string* error);

}  // namespace nrbf
