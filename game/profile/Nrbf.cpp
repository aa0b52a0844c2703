// MS-NRBF reader and writer: records to an object graph and back.
#include "game/profile/Nrbf.h"

#include <deque>
#include <exception>
#include <unordered_map>
#include <utility>

namespace nrbf {

namespace {

// The one-byte tags that open a record in the stream, so the numbers are part of the file format
// and must not be changed. The gap from 18 to 20 is real: IsKnown tests for values up to 17 and
// then for 21 and 22 separately.
enum RecordType : std::uint8_t {
    kSerializedStreamHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

// The shape byte of a BinaryArray record. ArrayRecord accepts kSingle and kJagged alike and keeps
// no trace of which it met; the writer chooses between the two again from the element type.
enum BinaryArrayType : std::uint8_t {
    kSingle = 0,
    kJagged = 1,
    kRectangular = 2,
};

// Gives the record's name for error messages. For a number without a name the result is a complete
// phrase, such as "unknown record type 18", which is why some callers pass it to Fail with nothing
// added.
std::string RecordName(std::uint8_t type) {
    switch (type) {
        case kSerializedStreamHeader:
            return "SerializationHeader";
        case kClassWithId:
            return "ClassWithId";
        case kSystemClassWithMembers:
            return "SystemClassWithMembers";
        case kClassWithMembers:
            return "ClassWithMembers";
        case kSystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case kClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case kBinaryObjectString:
            return "BinaryObjectString";
        case kBinaryArray:
            return "BinaryArray";
        case kMemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case kMemberReference:
            return "MemberReference";
        case kObjectNull:
            return "ObjectNull";
        case kMessageEnd:
            return "MessageEnd";
        case kBinaryLibrary:
            return "BinaryLibrary";
        case kObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case kObjectNullMultiple:
            return "ObjectNullMultiple";
        case kArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case kArraySingleObject:
            return "ArraySingleObject";
        case kArraySingleString:
            return "ArraySingleString";
        case kMethodCall:
            return "MethodCall";
        case kMethodReturn:
            return "MethodReturn";
        default:
            return "unknown record type " + std::to_string(type);
    }
}

// True for the records that carry an object id of their own and that ObjectRecord can parse. Both
// Run and SlotValue ask this before calling ObjectRecord, which hands any type it does not
// recognise to ArrayRecord. A type added here therefore needs its own branch there, or it would be
// parsed as an array.
bool DefinesObject(std::uint8_t type) {
    switch (type) {
        case kClassWithId:
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes:
        case kBinaryObjectString:
        case kBinaryArray:
        case kArraySinglePrimitive:
        case kArraySingleObject:
        case kArraySingleString:
            return true;
        default:
            return false;
    }
}

// Records a BinaryFormatter writes for remoting calls, or with member types left out; the save
// file never holds them.
bool IsUnsupported(std::uint8_t type) {
    return type == kSystemClassWithMembers || type == kClassWithMembers || type == kMethodCall ||
           type == kMethodReturn;
}

// Unsupported records count as known, so the reader can tell a valid record it declines from a
// byte that is no record type at all.
bool IsKnown(std::uint8_t type) {
    return type <= kArraySingleString || type == kMethodCall || type == kMethodReturn;
}

bool IsArrayType(BinaryType type) {
    return type == BinaryType::kObjectArray || type == BinaryType::kStringArray ||
           type == BinaryType::kPrimitiveArray;
}

// Whether an object may sit in a slot declared with this type. Class slots also take arrays:
// the .NET writer declares a field holding an array of a generic class as that class's name
// with "[]" appended.
bool Fits(const TypeInfo& declared, const Object& target) {
    // Primitive slots hold their bytes in place, so no object can fit one. The array cases demand
    // the exact element type: a String[] does not fit a slot declared Object[], although it does
    // fit one declared plain Object. The reader applies this after references are resolved and the
    // writer before it emits anything, so both sides accept the same graphs.
    switch (declared.binaryType) {
        case BinaryType::kPrimitive:
            return false;
        case BinaryType::kString:
            return target.kind == ObjectKind::kString;
        case BinaryType::kObject:
            return true;
        case BinaryType::kSystemClass:
        case BinaryType::kClass:
            return target.kind != ObjectKind::kString;
        case BinaryType::kObjectArray:
            return target.kind == ObjectKind::kObjectArray &&
                   target.elementType.binaryType == BinaryType::kObject;
        case BinaryType::kStringArray:
            return target.kind == ObjectKind::kObjectArray &&
                   target.elementType.binaryType == BinaryType::kString;
        case BinaryType::kPrimitiveArray:
            return target.kind == ObjectKind::kPrimitiveArray &&
                   target.elementType.primitiveType == declared.primitiveType;
    }
    return false;
}

// Describes a declared type for error messages; primitive types appear by their number in the
// format. The switch has no default, and the "?" after it covers a value outside the enumeration.
std::string TypeName(const TypeInfo& type) {
    switch (type.binaryType) {
        case BinaryType::kPrimitive:
            return "primitive " + std::to_string(int(type.primitiveType));
        case BinaryType::kString:
            return "String";
        case BinaryType::kObject:
            return "Object";
        case BinaryType::kSystemClass:
        case BinaryType::kClass:
            return "class " + type.className;
        case BinaryType::kObjectArray:
            return "Object[]";
        case BinaryType::kStringArray:
            return "String[]";
        case BinaryType::kPrimitiveArray:
            return "array of primitive " + std::to_string(int(type.primitiveType));
    }
    return "?";
}

// Describes the kind of an object, article included, to fit the sentence that Resolve builds: "...
// but refers to a string (object 7)".
std::string KindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::kClass:
            return "a class object";
        case ObjectKind::kString:
            return "a string";
        case ObjectKind::kPrimitiveArray:
            return "a primitive array";
        case ObjectKind::kObjectArray:
            return "an object array";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------
// Reading

class Reader {
public:
    // Nothing is copied: the input bytes, the limits and the graph must outlive the Reader. Run
    // fills the graph as it goes, so after a failure it is left half built and has to be dropped,
    // as Read does. The id maps and the position are not reset, which makes a Reader good for one
    // run.
    Reader(std::string_view bytes, const Limits& limits, Graph& graph)
        : bytes_(bytes), limits_(limits), graph_(graph) {}

    bool Run();
    const std::string& error() const { return error_; }

private:
    // A reference by id, resolved once the whole stream is read (ids may point forward).
    struct Fixup {
        // The owner is kept as an index and not as a pointer, because the graph's object vector
        // moves its contents as it grows.
        ObjectIndex owner;
        // Position in the owner's values: the member number for a class object, the item number
        // for an array.
        std::size_t slot;
        // The id as written in the stream, which Resolve translates into a graph index.
        std::int32_t id;
    };

    // Returns false so that callers can write "return Fail(...)". The first reason is kept, since
    // later failures would be consequences of it. The position is where reading had got to, which
    // can be a few bytes past the start of the bad record.
    bool Fail(const std::string& reason) {
        if (error_.empty()) error_ = "at byte " + std::to_string(pos_) + ": " + reason;
        return false;
    }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    // Compares with what is left instead of computing pos_ + n, which could wrap for a huge n.
    // This relies on pos_ not passing the end of the input, so any code that advances pos_ must
    // check the length first.
    bool Need(std::size_t n, const char* what) {
        if (Remaining() >= n) return true;
        return Fail(std::string("the stream ends inside ") + what);
    }

    bool U8(std::uint8_t& v, const char* what);
    bool I32(std::int32_t& v, const char* what);
    bool Count(std::int32_t& v, const char* what);
    bool String(std::string& v, const char* what);
    bool PrimitiveBits(PrimitiveType type, std::uint64_t& bits);
    bool PrimitiveTypeByte(PrimitiveType& type);
    bool LibraryIndex(std::int32_t id, std::size_t& index);

    bool Header();
    bool Library();
    bool ObjectRecord(std::uint8_t type, int depth, ObjectIndex& index);
    bool ClassRecord(std::uint8_t type, int depth, ObjectIndex& index);
    bool ArrayRecord(std::uint8_t type, int depth, ObjectIndex& index);
    bool Items(ObjectIndex owner, std::int32_t length, int depth);
    bool SlotValue(const TypeInfo& declared, ObjectIndex owner, std::size_t slot, int depth,
                   std::int32_t* nullRun, Value& out);
    bool NewObject(Object object, ObjectIndex& index);
    bool Resolve();

    std::string_view bytes_;
    // Offset of the next unread byte; at most bytes_.size().
    std::size_t pos_ = 0;
    const Limits& limits_;
    Graph& graph_;
    std::string error_;
    // Taken from the header but looked up after the last record, because the root's own record
    // comes later in the stream.
    std::int32_t rootId_ = 0;
    // Items of object arrays over the whole stream, nulls included. Primitive arrays are left out,
    // because their length is already bounded by the bytes they occupy.
    std::size_t totalItems_ = 0;
    // From the ids in the stream to positions in graph_.objects. Stream ids may have gaps and come
    // in any order, so they cannot serve as indices.
    std::unordered_map<std::int32_t, ObjectIndex> objectsById_;
    std::unordered_map<std::int32_t, std::size_t> librariesById_;
    std::unordered_map<std::int32_t, std::size_t> classesById_;  // by the object that defined it
    // References still waiting for their target; a Value::Reference(0) holds the place of each
    // until Resolve runs.
    std::vector<Fixup> fixups_;
};

bool Reader::U8(std::uint8_t& v, const char* what) {
    if (!Need(1, what)) return false;
    v = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
}

bool Reader::I32(std::int32_t& v, const char* what) {
    if (!Need(4, what)) return false;
    std::uint32_t u = 0;
    // Little-endian: the bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 44 + 256 = 300. Each byte
    // goes through uint8_t first, since a plain char may be signed and a byte such as 0xFF would
    // otherwise spread ones over the higher bits.
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(std::uint8_t(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    v = static_cast<std::int32_t>(u);
    return true;
}

// An I32 that must not be negative. Callers convert the result to size_t, where -1 would turn into
// an enormous length and get past the point of a size check.
bool Reader::Count(std::int32_t& v, const char* what) {
    if (!I32(v, what)) return false;
    if (v < 0) return Fail(std::string("negative ") + what + " " + std::to_string(v));
    return true;
}

// Length-prefixed string: the length in 7-bit groups, low group first, at most five bytes.
bool Reader::String(std::string& v, const char* what) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        std::uint8_t b = 0;
        if (!U8(b, what)) return false;
        // Four groups supply 28 bits, so the fifth byte may add three more and must end the
        // length. The mask 0xF8 rejects both a continuation bit and any value bit above that,
        // keeping the length within 31 bits.
        if (i == 4 && (b & 0xF8) != 0) return Fail(std::string("bad length of ") + what);
        // For example, the bytes AC 02 give 0x2C | (0x02 << 7) = 44 + 256 = 300; the high bit of
        // AC says that another byte follows.
        length |= std::uint32_t(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    // Checked before the text is copied, so a false length cannot cause a large allocation.
    if (length > Remaining()) {
        return Fail(std::string("length ") + std::to_string(length) + " of " + what +
                    " runs past the end of the stream");
    }
    v.assign(bytes_.substr(pos_, length));
    pos_ += length;
    return true;
}

bool Reader::PrimitiveTypeByte(PrimitiveType& type) {
    std::uint8_t b = 0;
    if (!U8(b, "a primitive type")) return false;
    type = static_cast<PrimitiveType>(b);
    // A size of 0 marks a type this reader does not handle. Refusing it here means the types
    // stored in the graph have a nonzero size, and ArrayRecord can divide by that size.
    if (PrimitiveSize(type) == 0) {
        return Fail("unsupported primitive type " + std::to_string(b));
    }
    return true;
}

// Reads a value as raw little-endian bits, zero-extended to 64, whatever its type. An Int16 of -2,
// stored as FE FF, becomes 0xFFFE, and floating-point numbers keep their bit pattern, so writing
// them back reproduces the same bytes.
bool Reader::PrimitiveBits(PrimitiveType type, std::uint64_t& bits) {
    std::size_t size = PrimitiveSize(type);
    if (!Need(size, "a primitive value")) return false;
    bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        bits |= std::uint64_t(std::uint8_t(bytes_[pos_ + i])) << (8 * i);
    }
    pos_ += size;
    return true;
}

// Library ids must already have been defined, unlike object ids, which may point forward. The
// graph index is therefore known at once and needs no second pass.
bool Reader::LibraryIndex(std::int32_t id, std::size_t& index) {
    auto it = librariesById_.find(id);
    if (it == librariesById_.end()) {
        return Fail("library " + std::to_string(id) + " is used before it is defined");
    }
    index = it->second;
    return true;
}

bool Reader::Header() {
    if (bytes_.empty()) return Fail("empty input");
    std::uint8_t type = 0;
    // The result can be ignored because the empty input was refused above, so one byte is certain
    // to be there.
    U8(type, "the header");
    if (type != kSerializedStreamHeader) {
        return Fail("not an NRBF stream: it starts with " + RecordName(type) +
                    " instead of a serialisation header");
    }
    // The header id is read to step over its four bytes and is not checked. The version has to be
    // 1.0.
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!I32(rootId_, "the header") || !I32(headerId, "the header") || !I32(major, "the header") ||
        !I32(minor, "the header")) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return Fail("unsupported format version " + std::to_string(major) + "." +
                    std::to_string(minor));
    }
    return true;
}

bool Reader::Library() {
    std::int32_t id = 0;
    std::string name;
    if (!I32(id, "a library record") || !String(name, "a library name")) return false;
    // A repeated id is refused; letting the later name replace the earlier one would make a
    // library id mean different things in different parts of the stream.
    if (librariesById_.count(id)) return Fail("library id " + std::to_string(id) + " repeated");
    librariesById_[id] = graph_.AddLibrary(std::move(name));
    return true;
}

// Gives the object its graph index and ties its stream id to it. The map is filled with the size
// before the append, which is the index AddObject then returns; nothing may be added to the graph
// between the two steps. A repeated id is found by the failed emplace, before the graph changes.
bool Reader::NewObject(Object object, ObjectIndex& index) {
    if (graph_.objects.size() >= limits_.maxObjects) {
        return Fail("more than " + std::to_string(limits_.maxObjects) + " objects");
    }
    if (!objectsById_.emplace(object.id, graph_.objects.size()).second) {
        return Fail("object id " + std::to_string(object.id) + " defined twice");
    }
    index = graph_.AddObject(std::move(object));
    return true;
}

bool Reader::ObjectRecord(std::uint8_t type, int depth, ObjectIndex& index) {
    // Nested records are read by recursion through SlotValue, so the depth limit is what keeps a
    // deeply nested stream from exhausting the call stack. Top-level records have depth 0, and a
    // record at exactly maxDepth is still read.
    if (depth > limits_.maxDepth) {
        return Fail("records nested deeper than " + std::to_string(limits_.maxDepth));
    }
    if (type == kBinaryObjectString) {
        Object object;
        object.kind = ObjectKind::kString;
        if (!I32(object.id, "a string record") || !String(object.text, "a string")) return false;
        return NewObject(std::move(object), index);
    }
    if (type == kClassWithId || type == kSystemClassWithMembersAndTypes ||
        type == kClassWithMembersAndTypes) {
        return ClassRecord(type, depth, index);
    }
    return ArrayRecord(type, depth, index);
}

// Reads a class object in three steps: find its layout, register the object, then read one value
// per member. The layout comes either from an earlier object named by id, or from this record,
// which then serves later ClassWithId records.
bool Reader::ClassRecord(std::uint8_t type, int depth, ObjectIndex& index) {
    Object object;
    object.kind = ObjectKind::kClass;
    if (type == kClassWithId) {
        std::int32_t metadataId = 0;
        if (!I32(object.id, "a class record") || !I32(metadataId, "a class record")) {
            return false;
        }
        // The id names the object whose record spelled the layout out. An object that itself
        // borrowed its layout is not in this map, so it cannot be named as the source of another.
        auto it = classesById_.find(metadataId);
        if (it == classesById_.end()) {
            return Fail("class layout of object " + std::to_string(metadataId) +
                        " is used before it is defined");
        }
        object.classIndex = it->second;
    } else {
        ClassInfo info;
        std::int32_t memberCount = 0;
        if (!I32(object.id, "a class record") || !String(info.name, "a class name") ||
            !Count(memberCount, "member count")) {
            return false;
        }
        // Every member costs at least a name byte and a type byte, so a count beyond the
        // remaining bytes is a lie; refusing it here keeps the reservation honest.
        if (std::size_t(memberCount) > Remaining()) {
            return Fail("member count " + std::to_string(memberCount) + " exceeds the stream");
        }
        info.memberNames.resize(std::size_t(memberCount));
        info.memberTypes.resize(std::size_t(memberCount));
        // The layout is stored in columns: the names of all members, then one type byte per
        // member, then the extra details of those types that have any. The three loops must keep
        // this order, because a detail's form depends on the type byte read before it.
        for (auto& name : info.memberNames) {
            if (!String(name, "a member name")) return false;
        }
        for (auto& member : info.memberTypes) {
            std::uint8_t b = 0;
            if (!U8(b, "member types")) return false;
            if (b > std::uint8_t(BinaryType::kPrimitiveArray)) {
                return Fail("unknown member type " + std::to_string(b));
            }
            member.binaryType = static_cast<BinaryType>(b);
        }
        for (auto& member : info.memberTypes) {
            switch (member.binaryType) {
                case BinaryType::kPrimitive:
                case BinaryType::kPrimitiveArray:
                    if (!PrimitiveTypeByte(member.primitiveType)) return false;
                    break;
                case BinaryType::kSystemClass:
                    if (!String(member.className, "a member class name")) return false;
                    break;
                case BinaryType::kClass: {
                    std::int32_t libraryId = 0;
                    if (!String(member.className, "a member class name") ||
                        !I32(libraryId, "a member library id") ||
                        !LibraryIndex(libraryId, member.library)) {
                        return false;
                    }
                    break;
                }
                // String, Object and their array types carry no further detail, so no bytes are
                // consumed for them.
                default:
                    break;
            }
        }
        // A class record with a library ends its layout with the library id; the system class form
        // has no such field, and reading one would swallow the first bytes of the member values.
        if (type == kClassWithMembersAndTypes) {
            std::int32_t libraryId = 0;
            if (!I32(libraryId, "a class record") || !LibraryIndex(libraryId, info.library)) {
                return false;
            }
        }
        object.classIndex = graph_.AddClass(std::move(info));
        // Registered before the values are read, because an object nested in one of them may
        // already use this layout through ClassWithId, as the nodes of a linked list do.
        classesById_[object.id] = object.classIndex;
    }

    // The object is registered before its values are read, since SlotValue needs its index as the
    // owner of any reference. From here on it is reached by index: nested objects may be added
    // while reading, and that can move the vector.
    if (!NewObject(std::move(object), index)) return false;
    // The layout is copied because reading the values may add classes and move the vector.
    const std::vector<TypeInfo> types =
        graph_.classes[graph_.objects[index].classIndex].memberTypes;
    // Values are gathered locally and stored once complete. References recorded in the meantime
    // name slots that do not exist in the object yet, which is fine because Resolve runs after the
    // whole stream has been read.
    std::vector<Value> values(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (!SlotValue(types[i], index, i, depth, nullptr, values[i])) return false;
    }
    graph_.objects[index].values = std::move(values);
    return true;
}

// Reads the four array records. BinaryArray states its shape, rank and element type, while the
// others imply the element type or, for primitives, give it after the length. Primitive arrays are
// read here as raw bits; the rest go through Items, since their items are records.
bool Reader::ArrayRecord(std::uint8_t type, int depth, ObjectIndex& index) {
    Object object;
    std::int32_t length = 0;
    if (type == kBinaryArray) {
        std::uint8_t arrayType = 0;
        std::int32_t rank = 0;
        std::uint8_t elementType = 0;
        if (!I32(object.id, "an array record") || !U8(arrayType, "an array record")) {
            return false;
        }
        if (arrayType != kSingle && arrayType != kJagged) {
            return Fail("unsupported array shape " + std::to_string(arrayType) +
                        " (only single-dimension arrays from index 0)");
        }
        if (!I32(rank, "an array record")) return false;
        if (rank != 1) return Fail("unsupported array rank " + std::to_string(rank));
        if (!Count(length, "array length") || !U8(elementType, "an array record")) return false;
        if (elementType > std::uint8_t(BinaryType::kPrimitiveArray)) {
            return Fail("unknown array element type " + std::to_string(elementType));
        }
        object.elementType.binaryType = static_cast<BinaryType>(elementType);
        switch (object.elementType.binaryType) {
            case BinaryType::kPrimitive:
                return Fail("unsupported BinaryArray of primitives");
            case BinaryType::kPrimitiveArray:
                if (!PrimitiveTypeByte(object.elementType.primitiveType)) return false;
                break;
            case BinaryType::kSystemClass:
                if (!String(object.elementType.className, "an element class name")) return false;
                break;
            case BinaryType::kClass: {
                std::int32_t libraryId = 0;
                if (!String(object.elementType.className, "an element class name") ||
                    !I32(libraryId, "an element library id") ||
                    !LibraryIndex(libraryId, object.elementType.library)) {
                    return false;
                }
                break;
            }
            default:
                break;
        }
    } else {
        if (!I32(object.id, "an array record") || !Count(length, "array length")) return false;
    }
    // Applied before anything is allocated. For object arrays the remaining bytes are no useful
    // bound, because a null run of a few bytes can stand for a great many items.
    if (std::size_t(length) > limits_.maxArrayLength) {
        return Fail("array length " + std::to_string(length) + " is beyond the limit of " +
                    std::to_string(limits_.maxArrayLength));
    }

    if (type == kArraySinglePrimitive) {
        object.kind = ObjectKind::kPrimitiveArray;
        object.elementType.binaryType = BinaryType::kPrimitive;
        if (!PrimitiveTypeByte(object.elementType.primitiveType)) return false;
        std::size_t size = PrimitiveSize(object.elementType.primitiveType);
        // Divides instead of multiplying so that the test cannot overflow. With 10 bytes left and
        // 4-byte elements, 10 / 4 = 2, so a length of 3 is refused.
        if (std::size_t(length) > Remaining() / size) {
            return Fail("array of " + std::to_string(length) + " elements runs past the end");
        }
        object.elements.resize(std::size_t(length));
        // The results are ignored because the check above has shown that the bytes for the whole
        // array are present.
        for (auto& bits : object.elements) PrimitiveBits(object.elementType.primitiveType, bits);
        return NewObject(std::move(object), index);
    }

    object.kind = ObjectKind::kObjectArray;
    if (type == kArraySingleObject) object.elementType = TypeInfo::Of(BinaryType::kObject);
    if (type == kArraySingleString) object.elementType = TypeInfo::Of(BinaryType::kString);
    // The subtraction cannot wrap: totalItems_ grows only after passing this test, so it stays at
    // or below the limit. The cap on the total is needed besides the cap per array, as many short
    // records could otherwise each claim a long array of nulls.
    if (std::size_t(length) > limits_.maxTotalItems - totalItems_) {
        return Fail("more than " + std::to_string(limits_.maxTotalItems) + " array items");
    }
    totalItems_ += std::size_t(length);
    if (!NewObject(std::move(object), index)) return false;
    return Items(index, length, depth);
}

// Fills an array from records that may cover one item or a run. With length 5, a reference, a run
// of 3 nulls and a string move i from 0 to 1, then to 4, then to 5, and the loop ends.
bool Reader::Items(ObjectIndex owner, std::int32_t length, int depth) {
    // Copied, not referenced, because reading an item may add objects and move the vector that
    // holds the owner.
    const TypeInfo elementType = graph_.objects[owner].elementType;
    std::vector<Value> items(static_cast<std::size_t>(length));
    std::size_t i = 0;
    while (i < items.size()) {
        // Reset for each record: zero after the call means that the record stood for a single
        // item.
        std::int32_t nullRun = 0;
        if (!SlotValue(elementType, owner, i, depth, &nullRun, items[i])) return false;
        if (nullRun > 0) {
            // Compared with the room left from position i, so a run may end exactly at the end of
            // the array but not pass it.
            if (std::size_t(nullRun) > items.size() - i) {
                return Fail("a run of " + std::to_string(nullRun) + " nulls overflows an array");
            }
            i += std::size_t(nullRun);  // items default to null
        } else {
            ++i;
        }
    }
    graph_.objects[owner].values = std::move(items);
    return true;
}

// Reads the value of one member or array item. nullRun is given for array items only: there a
// record may stand for a run of nulls, whose length is returned through it.
bool Reader::SlotValue(const TypeInfo& declared, ObjectIndex owner, std::size_t slot, int depth,
                       std::int32_t* nullRun, Value& out) {
    // A slot declared primitive has no record byte in the stream; its value follows directly, and
    // the declared type decides how many bytes it takes.
    if (declared.binaryType == BinaryType::kPrimitive) {
        out.kind = ValueKind::kPrimitive;
        out.primitiveType = declared.primitiveType;
        return PrimitiveBits(declared.primitiveType, out.bits);
    }
    std::uint8_t type = 0;
    if (!U8(type, "a value")) return false;
    // A library record may precede the record of the first object that needs it.
    while (type == kBinaryLibrary) {
        if (!Library() || !U8(type, "a value")) return false;
    }
    switch (type) {
        case kObjectNull:
            out = Value::Null();
            return true;
        case kMemberReference: {
            std::int32_t id = 0;
            if (!I32(id, "a reference")) return false;
            // Marks the slot as a reference now, and leaves the target to Resolve. The 0 is a
            // placeholder, not the index of the intended object.
            out = Value::Reference(0);
            fixups_.push_back({owner, slot, id});
            return true;
        }
        case kMemberPrimitiveTyped: {
            // This record brings its own type, which is needed only where the declaration says
            // Object. Any other declared type here means that the layout and the data disagree.
            if (declared.binaryType != BinaryType::kObject) {
                return Fail("a typed primitive stands where " + TypeName(declared) +
                            " is declared");
            }
            out.kind = ValueKind::kPrimitive;
            return PrimitiveTypeByte(out.primitiveType) &&
                   PrimitiveBits(out.primitiveType, out.bits);
        }
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
            if (nullRun == nullptr) return Fail(RecordName(type) + " outside an array");
            std::int32_t count = 0;
            if (type == kObjectNullMultiple256) {
                std::uint8_t small = 0;
                if (!U8(small, "a null run")) return false;
                count = small;
            } else if (!Count(count, "null run")) {
                return false;
            }
            // A run of 0 would look to Items like an ordinary single null and shift the items
            // after it by one place.
            if (count == 0) return Fail("an empty run of nulls");
            out = Value::Null();
            *nullRun = count;
            return true;
        }
        default:
            break;
    }
    if (IsUnsupported(type)) return Fail("unsupported record " + RecordName(type));
    // For an unknown type the name is already the full message.
    if (!IsKnown(type)) return Fail(RecordName(type));
    if (!DefinesObject(type)) {
        return Fail(RecordName(type) + " cannot stand as a value");
    }
    ObjectIndex index = 0;
    if (!ObjectRecord(type, depth + 1, index)) return false;
    // The object was read in place, so its index is known and no fixup is needed. Whether its kind
    // suits the declared type is checked in Resolve together with the other references.
    out = Value::Reference(index);
    return true;
}

// Runs once the whole stream is read, in two passes: first the recorded references get their
// targets, then the references, including those to objects read in place, are checked against
// their declared types. The order matters, as the second pass follows the targets that the first
// one fills in.
bool Reader::Resolve() {
    for (const Fixup& fixup : fixups_) {
        auto it = objectsById_.find(fixup.id);
        if (it == objectsById_.end()) {
            // The reference itself lies somewhere earlier, so the message gives the end of the
            // stream, where the object was finally known to be absent.
            pos_ = bytes_.size();
            return Fail("reference to missing object " + std::to_string(fixup.id));
        }
        graph_.objects[fixup.owner].values[fixup.slot].target = it->second;
    }
    // Every reference now points at an object; check it is the kind its slot declares.
    for (const Object& object : graph_.objects) {
        // Strings and primitive arrays hold no references.
        if (object.kind != ObjectKind::kClass && object.kind != ObjectKind::kObjectArray) {
            continue;
        }
        // Null for arrays, whose items share one declared type; class objects look the type up per
        // member.
        const ClassInfo* info =
            object.kind == ObjectKind::kClass ? &graph_.classes[object.classIndex] : nullptr;
        for (std::size_t i = 0; i < object.values.size(); ++i) {
            const Value& value = object.values[i];
            if (!value.IsReference()) continue;
            const TypeInfo& declared = info ? info->memberTypes[i] : object.elementType;
            const Object& target = graph_.objects[value.target];
            if (!Fits(declared, target)) {
                std::string where =
                    info ? "member " + info->memberNames[i] + " of object " +
                               std::to_string(object.id)
                         : "item " + std::to_string(i) + " of array " + std::to_string(object.id);
                // Set directly rather than through Fail, because a byte position would say nothing
                // here; the object's id in the stream is what helps to find the place.
                error_ = where + " is declared " + TypeName(declared) + " but refers to " +
                         KindName(target.kind) + " (object " + std::to_string(target.id) + ")";
                return false;
            }
        }
    }
    auto root = objectsById_.find(rootId_);
    if (root == objectsById_.end()) {
        error_ = "the root object " + std::to_string(rootId_) + " is not in the stream";
        return false;
    }
    graph_.root = root->second;
    return true;
}

// Reads the header, then records until MessageEnd, then resolves references. Between objects only
// library records and records that define an object are allowed; nulls and references make sense
// only inside a slot.
bool Reader::Run() {
    if (!Header()) return false;
    for (;;) {
        std::uint8_t type = 0;
        if (!U8(type, "the record list (no MessageEnd)")) return false;
        if (type == kMessageEnd) break;
        if (type == kBinaryLibrary) {
            if (!Library()) return false;
            continue;
        }
        if (IsUnsupported(type) || !IsKnown(type)) {
            // Steps back over the type byte so that the message names the offset of the record
            // itself.
            --pos_;
            return Fail(IsKnown(type) ? "unsupported record " + RecordName(type)
                                      : RecordName(type));
        }
        if (!DefinesObject(type)) {
            --pos_;
            return Fail(RecordName(type) + " cannot stand between objects");
        }
        ObjectIndex index = 0;
        if (!ObjectRecord(type, 0, index)) return false;
    }
    // Bytes after the end mark are refused, so a stream that was joined to another or padded does
    // not pass as a whole one.
    if (pos_ != bytes_.size()) {
        return Fail(std::to_string(bytes_.size() - pos_) + " bytes after the MessageEnd");
    }
    return Resolve();
}

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    // Holds a reference to the graph, which must outlive the Writer and stay unchanged between
    // Validate and Run. The id lists run parallel to the graph's vectors, with 0 meaning that no
    // id has been given; that works because NewId starts at 1.
    explicit Writer(const Graph& graph)
        : graph_(graph),
          objectIds_(graph.objects.size(), 0),
          libraryIds_(graph.libraries.size(), 0),
          classIds_(graph.classes.size(), 0) {}

    // Must succeed before Run is called: Run indexes classes, libraries and targets without any
    // checks of its own.
    bool Validate();
    std::string Run();
    const std::string& error() const { return error_; }

private:
    bool ValidSlot(const TypeInfo& declared, const Value& value, const std::string& where);
    bool ValidType(const TypeInfo& type, const std::string& where);

    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    void String(const std::string& s);
    // Writes the low bytes of the value, lowest first, as many as the type has. This is the
    // inverse of Reader::PrimitiveBits.
    void Bits(PrimitiveType type, std::uint64_t bits) {
        for (std::size_t i = 0; i < PrimitiveSize(type); ++i) {
            out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
        }
    }
    void TypeExtra(const TypeInfo& type);

    // Objects and libraries draw from the same counter, so an object and a library do not share a
    // number within a stream.
    std::int32_t NewId() { return nextId_++; }
    void EnsureLibrary(std::size_t library);
    void WriteObject(ObjectIndex index);
    void SlotValue(const TypeInfo& declared, const Value& value);
    void NullRun(std::int32_t count);

    const Graph& graph_;
    std::string out_;
    std::string error_;
    std::int32_t nextId_ = 1;
    std::vector<std::int32_t> objectIds_;   // 0 until the object is given an id
    std::vector<std::int32_t> libraryIds_;  // 0 until the library record is written
    std::vector<std::int32_t> classIds_;    // id of the object whose record holds the layout
    // Objects that have an id and have been referred to, but whose records are still to be
    // written. An object enters when it gets its id, so it enters once.
    std::deque<ObjectIndex> queue_;
};

bool Writer::ValidType(const TypeInfo& type, const std::string& where) {
    // Guards against a number cast into the enumeration from outside its range. The test assumes
    // that kPrimitiveArray is the highest value, as the reader's own check of the type byte does.
    if (type.binaryType > BinaryType::kPrimitiveArray) {
        error_ = where + " has an unknown binary type";
        return false;
    }
    if ((type.binaryType == BinaryType::kPrimitive ||
         type.binaryType == BinaryType::kPrimitiveArray) &&
        PrimitiveSize(type.primitiveType) == 0) {
        error_ = where + " has an unsupported primitive type";
        return false;
    }
    // TypeExtra uses this index to look up the library id, so an index beyond the list would read
    // outside it.
    if (type.binaryType == BinaryType::kClass && type.library >= graph_.libraries.size()) {
        error_ = where + " names a library that is not in the graph";
        return false;
    }
    return true;
}

// Checks one value against its declaration, by the same Fits that the reader uses. Leaving the
// switch by break means refusal, and the message is then built in one place. A primitive needs a
// slot of exactly its own type or one declared Object; a null suits anything but a primitive slot.
bool Writer::ValidSlot(const TypeInfo& declared, const Value& value, const std::string& where) {
    switch (value.kind) {
        case ValueKind::kNull:
            if (declared.binaryType != BinaryType::kPrimitive) return true;
            break;
        case ValueKind::kPrimitive:
            if (PrimitiveSize(value.primitiveType) == 0) break;
            if (declared.binaryType == BinaryType::kObject) return true;
            if (declared.binaryType == BinaryType::kPrimitive &&
                declared.primitiveType == value.primitiveType) {
                return true;
            }
            break;
        case ValueKind::kReference:
            if (value.target < graph_.objects.size() &&
                Fits(declared, graph_.objects[value.target])) {
                return true;
            }
            break;
    }
    error_ = where + " does not hold a value of its declared type " + TypeName(declared);
    return false;
}

// Checks the classes before the objects, because the object checks index the layouts and count on
// names and types being of equal number. Objects that the root does not reach are checked as well,
// although Run would not write them.
bool Writer::Validate() {
    // This also refuses an empty graph, where even index 0 is out of range.
    if (graph_.root >= graph_.objects.size()) {
        error_ = "the root is not an object of the graph";
        return false;
    }
    for (const ClassInfo& info : graph_.classes) {
        if (info.library != kNoLibrary && info.library >= graph_.libraries.size()) {
            error_ = "class " + info.name + " names a library that is not in the graph";
            return false;
        }
        if (info.memberNames.size() != info.memberTypes.size()) {
            error_ = "class " + info.name + " has names and types of different counts";
            return false;
        }
        for (std::size_t i = 0; i < info.memberTypes.size(); ++i) {
            if (!ValidType(info.memberTypes[i], "member " + info.memberNames[i])) return false;
        }
    }
    for (std::size_t o = 0; o < graph_.objects.size(); ++o) {
        const nrbf::Object& object = graph_.objects[o];
        const std::string where = "object " + std::to_string(o);
        switch (object.kind) {
            case ObjectKind::kClass: {
                if (object.classIndex >= graph_.classes.size()) {
                    error_ = where + " has no class layout";
                    return false;
                }
                const ClassInfo& info = graph_.classes[object.classIndex];
                if (object.values.size() != info.memberTypes.size()) {
                    error_ = where + " has " + std::to_string(object.values.size()) +
                             " values for " + std::to_string(info.memberTypes.size()) + " members";
                    return false;
                }
                for (std::size_t i = 0; i < object.values.size(); ++i) {
                    if (!ValidSlot(info.memberTypes[i], object.values[i],
                                   where + " member " + info.memberNames[i])) {
                        return false;
                    }
                }
                break;
            }
            case ObjectKind::kString:
                break;
            case ObjectKind::kPrimitiveArray:
                // The object keeps the type of its elements, not an array type, so a temporary
                // array type is made for ValidType to check the primitive type.
                if (!ValidType(TypeInfo::PrimitiveArray(object.elementType.primitiveType), where)) {
                    return false;
                }
                break;
            case ObjectKind::kObjectArray:
                // Such an array would need a BinaryArray record of primitives, which the reader
                // refuses; primitive elements belong in an object of kind kPrimitiveArray.
                if (object.elementType.binaryType == BinaryType::kPrimitive) {
                    error_ = where + ": arrays of primitives are primitive arrays";
                    return false;
                }
                if (!ValidType(object.elementType, where)) return false;
                for (std::size_t i = 0; i < object.values.size(); ++i) {
                    if (!ValidSlot(object.elementType, object.values[i],
                                   where + " item " + std::to_string(i))) {
                        return false;
                    }
                }
                break;
        }
    }
    return true;
}

void Writer::String(const std::string& s) {
    std::size_t length = s.size();
    // Writes the length in 7-bit groups, low group first: 300 becomes AC 02. The loop tests at the
    // end so that an empty string still gets its single length byte of 0.
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        U8(b);
    } while (length);
    out_ += s;
}

// Writes the detail that follows a type byte, and must match what the reader expects for that
// type. For kClass the library's id has to exist already, which is why EnsureLibrary is called
// before the record is begun.
void Writer::TypeExtra(const TypeInfo& type) {
    switch (type.binaryType) {
        case BinaryType::kPrimitive:
        case BinaryType::kPrimitiveArray:
            U8(std::uint8_t(type.primitiveType));
            break;
        case BinaryType::kSystemClass:
            String(type.className);
            break;
        case BinaryType::kClass:
            String(type.className);
            I32(libraryIds_[type.library]);
            break;
        default:
            break;
    }
}

// Writes the library record on first use and does nothing after that. It must be called between
// records and not inside one, since it appends a whole record to the output. System classes pass
// kNoLibrary and need none.
void Writer::EnsureLibrary(std::size_t library) {
    if (library == kNoLibrary || libraryIds_[library] != 0) return;
    libraryIds_[library] = NewId();
    U8(kBinaryLibrary);
    I32(libraryIds_[library]);
    String(graph_.libraries[library]);
}

// Picks the shortest record for a run of nulls: one byte for a single null, two for 2 to 255, five
// from 256 up. The count must be at least 1, because the reader refuses an empty run.
void Writer::NullRun(std::int32_t count) {
    if (count == 1) {
        U8(kObjectNull);
    } else if (count < 256) {
        U8(kObjectNullMultiple256);
        U8(std::uint8_t(count));
    } else {
        U8(kObjectNullMultiple);
        I32(count);
    }
}

void Writer::SlotValue(const TypeInfo& declared, const Value& value) {
    if (declared.binaryType == BinaryType::kPrimitive) {
        // No type byte is written, as the declared type in the layout already tells the reader
        // what follows.
        Bits(declared.primitiveType, value.bits);
        return;
    }
    switch (value.kind) {
        case ValueKind::kNull:
            // Class members come through here one by one, and null runs are not allowed outside
            // arrays, so each null member gets a record of its own.
            U8(kObjectNull);
            return;
        case ValueKind::kPrimitive:
            U8(kMemberPrimitiveTyped);
            U8(std::uint8_t(value.primitiveType));
            Bits(value.primitiveType, value.bits);
            return;
        case ValueKind::kReference:
            break;
    }
    // A reference into the list, so assigning to it below records the id for later uses of the
    // same object. The list is sized in the constructor and does not grow, which keeps the
    // reference valid.
    std::int32_t& id = objectIds_[value.target];
    const nrbf::Object& target = graph_.objects[value.target];
    // A string met for the first time is written in place, and later uses refer to its id. Shared
    // strings therefore remain shared after reading.
    if (id == 0 && target.kind == ObjectKind::kString) {
        id = NewId();
        U8(kBinaryObjectString);
        I32(id);
        String(target.text);
        return;
    }
    // Other objects are queued and referred to by an id whose record comes later in the stream.
    // Since the id is set before the object is written, cycles end here: a second visit finds a
    // nonzero id and queues nothing. It also keeps the writer from recursing, however long a chain
    // of objects is.
    if (id == 0) {
        id = NewId();
        queue_.push_back(value.target);
    }
    U8(kMemberReference);
    I32(id);
}

void Writer::WriteObject(ObjectIndex index) {
    const nrbf::Object& object = graph_.objects[index];
    const std::int32_t id = objectIds_[index];
    switch (object.kind) {
        // Reached only when the root itself is a string, because SlotValue writes other strings in
        // place and does not queue them.
        case ObjectKind::kString:
            U8(kBinaryObjectString);
            I32(id);
            String(object.text);
            return;
        case ObjectKind::kPrimitiveArray:
            U8(kArraySinglePrimitive);
            I32(id);
            I32(std::int32_t(object.elements.size()));
            U8(std::uint8_t(object.elementType.primitiveType));
            for (std::uint64_t bits : object.elements) Bits(object.elementType.primitiveType, bits);
            return;
        case ObjectKind::kObjectArray: {
            const TypeInfo& element = object.elementType;
            if (element.binaryType == BinaryType::kObject) {
                U8(kArraySingleObject);
                I32(id);
                I32(std::int32_t(object.values.size()));
            } else if (element.binaryType == BinaryType::kString) {
                U8(kArraySingleString);
                I32(id);
                I32(std::int32_t(object.values.size()));
            } else {
                // Comes before the record's type byte, so that the library record stands ahead of
                // the array and not within it.
                if (element.binaryType == BinaryType::kClass) EnsureLibrary(element.library);
                U8(kBinaryArray);
                I32(id);
                U8(IsArrayType(element.binaryType) ? kJagged : kSingle);
                I32(1);
                I32(std::int32_t(object.values.size()));
                U8(std::uint8_t(element.binaryType));
                TypeExtra(element);
            }
            // Nulls are counted up and written as one run when another item or the end arrives.
            // For null, null, A, null the output is a run of 2, the value A and a single null. The
            // flush after the loop is what keeps trailing nulls from being lost.
            std::int32_t nulls = 0;
            for (const Value& item : object.values) {
                if (item.IsNull()) {
                    ++nulls;
                    continue;
                }
                if (nulls) NullRun(nulls);
                nulls = 0;
                SlotValue(element, item);
            }
            if (nulls) NullRun(nulls);
            return;
        }
        case ObjectKind::kClass:
            break;
    }
    const ClassInfo& info = graph_.classes[object.classIndex];
    // The libraries of the class and of its member types are written before the class record
    // starts; once its type byte is out, a library record would land in the middle of the layout.
    EnsureLibrary(info.library);
    for (const TypeInfo& type : info.memberTypes) {
        if (type.binaryType == BinaryType::kClass) EnsureLibrary(type.library);
    }
    // The first object of a class writes the full layout and lends its id to the later ones, which
    // then name that id instead of repeating the member list.
    if (classIds_[object.classIndex] != 0) {
        U8(kClassWithId);
        I32(id);
        I32(classIds_[object.classIndex]);
    } else {
        classIds_[object.classIndex] = id;
        U8(info.library == kNoLibrary ? kSystemClassWithMembersAndTypes
                                      : kClassWithMembersAndTypes);
        I32(id);
        String(info.name);
        I32(std::int32_t(info.memberNames.size()));
        for (const std::string& name : info.memberNames) String(name);
        // Two separate passes, as the format wants all type bytes first and the details after
        // them.
        for (const TypeInfo& type : info.memberTypes) U8(std::uint8_t(type.binaryType));
        for (const TypeInfo& type : info.memberTypes) TypeExtra(type);
        if (info.library != kNoLibrary) I32(libraryIds_[info.library]);
    }
    for (std::size_t i = 0; i < object.values.size(); ++i) {
        SlotValue(info.memberTypes[i], object.values[i]);
    }
}

// Writes the objects breadth first from the root, so what the root does not reach is left out. Ids
// are handed out afresh in order of first use, which means that ids from a stream read earlier are
// not preserved. The output is moved out at the end, so Run can be called once.
std::string Writer::Run() {
    U8(kSerializedStreamHeader);
    I32(1);   // root id
    I32(-1);  // no header objects
    I32(1);
    I32(0);
    // Has to be the first call of NewId: the header above has already declared 1 as the id of the
    // root.
    objectIds_[graph_.root] = NewId();
    queue_.push_back(graph_.root);
    while (!queue_.empty()) {
        ObjectIndex next = queue_.front();
        queue_.pop_front();
        WriteObject(next);
    }
    U8(kMessageEnd);
    return std::move(out_);
}

}  // namespace

// Size in bytes of a value in the stream. The 0 for other types is the signal by which both the
// reader and the writer refuse them, so a type given a size here becomes accepted everywhere and
// must really be stored as that many plain bytes.
std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::kBoolean:
        case PrimitiveType::kByte:
        case PrimitiveType::kSByte:
            return 1;
        case PrimitiveType::kInt16:
        case PrimitiveType::kUInt16:
            return 2;
        case PrimitiveType::kInt32:
        case PrimitiveType::kUInt32:
        case PrimitiveType::kSingle:
            return 4;
        case PrimitiveType::kInt64:
        case PrimitiveType::kUInt64:
        case PrimitiveType::kDouble:
        case PrimitiveType::kTimeSpan:
        case PrimitiveType::kDateTime:
            return 8;
        default:
            return 0;
    }
}

TypeInfo TypeInfo::Primitive(PrimitiveType type) {
    TypeInfo info;
    info.binaryType = BinaryType::kPrimitive;
    info.primitiveType = type;
    return info;
}

TypeInfo TypeInfo::PrimitiveArray(PrimitiveType type) {
    TypeInfo info;
    info.binaryType = BinaryType::kPrimitiveArray;
    info.primitiveType = type;
    return info;
}

TypeInfo TypeInfo::SystemClass(std::string name) {
    TypeInfo info;
    info.binaryType = BinaryType::kSystemClass;
    info.className = std::move(name);
    return info;
}

// Meant for types that need no further detail, such as Object and String. For a primitive or class
// type the remaining fields would still have to be filled in.
TypeInfo TypeInfo::Of(BinaryType binaryType) {
    TypeInfo info;
    info.binaryType = binaryType;
    return info;
}

Value Value::Primitive(PrimitiveType type, std::uint64_t bits) {
    Value v;
    v.kind = ValueKind::kPrimitive;
    v.primitiveType = type;
    v.bits = bits;
    return v;
}

Value Value::Int32(std::int32_t v) {
    // The cast to unsigned stops a negative number from being sign-extended to 64 bits. -1 is held
    // as 0x00000000FFFFFFFF, exactly what the reader produces from the bytes FF FF FF FF.
    return Primitive(PrimitiveType::kInt32, static_cast<std::uint32_t>(v));
}

Value Value::Boolean(bool v) {
    return Primitive(PrimitiveType::kBoolean, v ? 1 : 0);
}

Value Value::Reference(ObjectIndex target) {
    Value v;
    v.kind = ValueKind::kReference;
    v.target = target;
    return v;
}

// Gives a result only for a value of type Int32, with no conversion from other integer types. A
// null or a reference gives nullopt, not 0.
std::optional<std::int32_t> Value::AsInt32() const {
    if (kind != ValueKind::kPrimitive || primitiveType != PrimitiveType::kInt32) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

std::optional<bool> Value::AsBoolean() const {
    if (kind != ValueKind::kPrimitive || primitiveType != PrimitiveType::kBoolean) {
        return std::nullopt;
    }
    // The reader keeps the byte as it stood, so any nonzero value counts as true and not just 1.
    return bits != 0;
}

// Appends without looking for an equal name, and the returned index stays valid as long as nothing
// is removed from the list. AddClass and AddObject work in the same way.
std::size_t Graph::AddLibrary(std::string name) {
    libraries.push_back(std::move(name));
    return libraries.size() - 1;
}

std::size_t Graph::AddClass(ClassInfo info) {
    classes.push_back(std::move(info));
    return classes.size() - 1;
}

ObjectIndex Graph::AddObject(Object object) {
    objects.push_back(std::move(object));
    return objects.size() - 1;
}

// The values must match the members of the class in number and order. That is not checked here; a
// mismatch in number or type comes to light when Write validates the graph.
ObjectIndex Graph::AddClassObject(std::size_t classIndex, std::vector<Value> values) {
    Object object;
    object.kind = ObjectKind::kClass;
    object.classIndex = classIndex;
    object.values = std::move(values);
    return AddObject(std::move(object));
}

ObjectIndex Graph::AddString(std::string text) {
    Object object;
    object.kind = ObjectKind::kString;
    object.text = std::move(text);
    return AddObject(std::move(object));
}

ObjectIndex Graph::AddPrimitiveArray(PrimitiveType type, std::vector<std::uint64_t> elements) {
    Object object;
    object.kind = ObjectKind::kPrimitiveArray;
    // The element type is the primitive itself, the same form that the reader stores for such an
    // array. Fits compares just the primitive type with that of the slot.
    object.elementType = TypeInfo::Primitive(type);
    object.elements = std::move(elements);
    return AddObject(std::move(object));
}

ObjectIndex Graph::AddObjectArray(TypeInfo elementType, std::vector<Value> items) {
    Object object;
    object.kind = ObjectKind::kObjectArray;
    object.elementType = std::move(elementType);
    object.values = std::move(items);
    return AddObject(std::move(object));
}

// Searches the layout by name and returns the first match, or null if the index is out of range,
// the object is not of a class, or the name is absent. The pointer leads into the object's values,
// so it must not be used after those are replaced or resized.
const Value* Graph::Member(ObjectIndex object, std::string_view name) const {
    if (object >= objects.size() || objects[object].kind != ObjectKind::kClass) return nullptr;
    const Object& o = objects[object];
    if (o.classIndex >= classes.size()) return nullptr;
    const ClassInfo& info = classes[o.classIndex];
    // Bounded by both lists, because a graph under construction may have fewer values than its
    // class has members.
    for (std::size_t i = 0; i < info.memberNames.size() && i < o.values.size(); ++i) {
        if (info.memberNames[i] == name) return &o.values[i];
    }
    return nullptr;
}

Value* Graph::Member(ObjectIndex object, std::string_view name) {
    // Reuses the const search. Casting const away is allowed here because this overload is called
    // on a graph that is not const.
    return const_cast<Value*>(std::as_const(*this).Member(object, name));
}

// Either the whole stream is read and its references resolved, or the result is nullopt; the
// partly filled graph is local and goes away on failure. The error pointer may be null if the
// reason is of no interest, and it is left untouched on success.
std::optional<Graph> Read(std::string_view bytes, std::string* error, const Limits& limits) {
    // Allocation is bounded by the limits; the catch is a last guard so that the API never
    // throws, should memory run out anyway.
    try {
        Graph graph;
        Reader reader(bytes, limits, graph);
        if (!reader.Run()) {
            if (error) *error = reader.error();
            return std::nullopt;
        }
        return graph;
    } catch (const std::exception& e) {
        if (error) *error = std::string("reading failed: ") + e.what();
        return std::nullopt;
    }
}

std::optional<std::string> Write(const Graph& graph, std::string* error) {
    try {
        Writer writer(graph);
        // Validation comes before the first byte is produced, so a graph that breaks the rules
        // gives an error and no partial output.
        if (!writer.Validate()) {
            if (error) *error = writer.error();
            return std::nullopt;
        }
        return writer.Run();
    } catch (const std::exception& e) {
        if (error) *error = std::string("writing failed: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace nrbf
