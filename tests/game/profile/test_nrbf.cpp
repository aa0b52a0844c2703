// Tests of the MS-NRBF reader and writer: reference files, hand-made streams, refusals, limits.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/profile/Nrbf.h"
#include "tests/game/profile/SaveFiles.h"

namespace {

using savefiles::ReadFixture;

// Builds a stream byte by byte, so each case shows the records it is made of.
struct Stream {
    std::string bytes;

    // Each builder method returns the stream itself, so a case can be written as one chain in the
    // order of its bytes.
    Stream& U8(int v) {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    Stream& I32(std::int32_t v) {
        // Lowest byte first, as the format wants it. The cast to unsigned makes the shift well
        // defined for negative values: -1 becomes four bytes of 0xFF.
        for (int i = 0; i < 4; ++i) U8((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    Stream& Str(const std::string& s) {
        // The format stores a string's length in groups of 7 bits, so one byte is enough only
        // below 128.
        U8(int(s.size()));  // the cases keep strings under 128 bytes
        bytes += s;
        return *this;
    }
    // Appends bytes without a length in front, for strings that are cut short or carry a broken
    // length.
    Stream& Raw(const std::string& s) {
        bytes += s;
        return *this;
    }
    Stream& Header(std::int32_t root = 1, std::int32_t major = 1) {
        // One type byte and four 32-bit numbers, 17 bytes in all: the root's id, the header id,
        // then major and minor version. A root or version passed in makes a header that is wrong
        // in just that field.
        return U8(0).I32(root).I32(-1).I32(major).I32(0);
    }
    // A system class with one member of the given binary type; the caller adds the type's
    // extra information and the value.
    Stream& OneMemberClass(std::int32_t id, int binaryType) {
        // Record type 4 carries no library. A member type that needs more, such as a class name
        // for type 3, has it added right after this call and before the value.
        return U8(4).I32(id).Str("C").I32(1).Str("m").U8(binaryType);
    }
    // The closing record. Cases that leave it out either break off earlier or test its absence.
    Stream& End() { return U8(11); }
};

// The result points into the graph and is valid only as long as the graph is. The check is an
// EXPECT because ASSERT cannot be used in a function that returns a value.
const nrbf::Object& Target(const nrbf::Graph& graph, const nrbf::Value* value) {
    EXPECT_TRUE(value && value->IsReference());
    return graph.objects.at(value->target);
}

TEST(NrbfRead, ReferenceFileBecomesTheGraphItsWriterSaved) {
    std::string error;
    auto graph = nrbf::Read(ReadFixture("fresh.dat"), &error);
    ASSERT_TRUE(graph) << error;

    // Ids 1 and 3..100: the root, 9 lists, their 9 arrays, 41 inner lists and their arrays.
    EXPECT_EQ(graph->objects.size(), 99u);
    const nrbf::Object& root = graph->objects[graph->root];
    // An object holds an index into the graph's classes, while the class names its library by the
    // id used in the stream.
    const nrbf::ClassInfo& rootClass = graph->classes[root.classIndex];
    EXPECT_EQ(rootClass.name, "PlayerData");
    EXPECT_EQ(graph->libraries.at(rootClass.library),
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(rootClass.memberNames.size(), 14u);
    EXPECT_EQ(graph->Member(graph->root, "coinsTotal")->AsInt32(), 0);
    EXPECT_EQ(graph->Member(graph->root, "hardUnlocked")->AsBoolean(), false);

    const nrbf::Value* blocks = graph->Member(graph->root, "blocksUnlocked");
    const nrbf::Object& blocksItems = Target(*graph, graph->Member(blocks->target, "_items"));
    EXPECT_EQ(blocksItems.kind, nrbf::ObjectKind::kPrimitiveArray);
    // The backing array of a .NET list is longer than the list: 32 slots, of which _size says 21
    // are in use. Whoever reads the list must stop at _size.
    ASSERT_EQ(blocksItems.elements.size(), 32u);
    EXPECT_EQ(blocksItems.elements[0], 1u);
    EXPECT_EQ(graph->Member(blocks->target, "_size")->AsInt32(), 21);
    EXPECT_EQ(graph->Member(blocks->target, "_version")->AsInt32(), 22);

    const nrbf::Value* results = graph->Member(graph->root, "all_level_results");
    const nrbf::Object& lists = Target(*graph, graph->Member(results->target, "_items"));
    // An array of objects keeps its items in values; the array of numbers above keeps them in
    // elements.
    ASSERT_EQ(lists.kind, nrbf::ObjectKind::kObjectArray);
    ASSERT_EQ(lists.values.size(), 32u);
    for (std::size_t i = 0; i < lists.values.size(); ++i) {
        // The 21 used slots refer to lists and the 11 spare ones are null.
        EXPECT_EQ(lists.values[i].IsReference(), i < 21) << i;
    }
}

// Equal bytes mean that the graph loses nothing the file needs: ids, record order and the folding
// of null runs all have to come out the same.
TEST(NrbfWrite, ReadingAndWritingAReferenceFileGivesItsBytes) {
    for (const char* name : {"fresh.dat", "played.dat", "old13.dat"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadFixture(name);
        std::string error;
        auto graph = nrbf::Read(bytes, &error);
        ASSERT_TRUE(graph) << error;
        auto written = nrbf::Write(*graph, &error);
        ASSERT_TRUE(written) << error;
        EXPECT_TRUE(*written == bytes);
    }
}

// Object 1 names a string inline and refers forward to object 4, which refers back to the
// string and to object 1: the layout the .NET writer gives a two-node ring.
TEST(NrbfRead, ForwardAndCyclicReferencesResolve) {
    Stream s;
    // The library record has to come first, because the class below names library 2 and a library
    // may not be used before it is defined.
    s.Header().U8(12).I32(2).Str("Lib");
    // Two member names, then their two types: 1 is a string and needs nothing more, 4 is a class
    // and is followed by the class name and its library.
    s.U8(5).I32(1).Str("Node").I32(2).Str("name").Str("next").U8(1).U8(4).Str("Node").I32(2);
    s.I32(2);                     // the class's library
    s.U8(6).I32(3).Str("first");  // name: a string written where first met
    s.U8(9).I32(4);               // next: object 4, not read yet
    s.U8(1).I32(4).I32(1);        // object 4 reuses the layout of object 1
    s.U8(9).I32(3).U8(9).I32(1);  // the same string, and back to the root
    s.End();

    std::string error;
    auto graph = nrbf::Read(s.bytes, &error);
    ASSERT_TRUE(graph) << error;
    const nrbf::Value* next = graph->Member(graph->root, "next");
    // Stops the test here if the forward reference was not resolved, as the lines below use its
    // target as an index.
    ASSERT_TRUE(next && next->IsReference());
    EXPECT_EQ(graph->objects[next->target].id, 4);
    // The same target means one shared string object. Two equal strings would have different
    // indices.
    EXPECT_EQ(graph->Member(next->target, "name")->target,
              graph->Member(graph->root, "name")->target);
    EXPECT_EQ(Target(*graph, graph->Member(graph->root, "name")).text, "first");
    // Closes the ring: object 4 leads back to the root.
    EXPECT_EQ(graph->Member(next->target, "next")->target, graph->root);

    auto written = nrbf::Write(*graph, &error);
    ASSERT_TRUE(written) << error;
    // The writer must end on a cycle too, by writing a reference to an object it has already met.
    EXPECT_TRUE(*written == s.bytes);
}

// The reason is only a part of the message, so a case need not repeat the position that the reader
// puts in front.
struct BadStream {
    const char* what;
    std::string bytes;
    const char* reason;
};

TEST(NrbfRead, MalformedStreamsAreRefusedWithTheirReason) {
    // Valid by itself; its case cuts it to 7 of its 17 bytes.
    const std::string header = Stream().Header().bytes;
    // A complete and valid stream, so the byte its case adds after the end is the only thing wrong
    // with it.
    const std::string oneString = Stream().Header().U8(6).I32(1).Str("a").End().bytes;
    // One case a line or two reads better than one call a line.
    // clang-format off
    const BadStream cases[] = {
        {"empty", "", "empty input"},
        {"text", "PlayerData", "not an NRBF stream"},
        {"version", Stream().Header(1, 2).End().bytes, "unsupported format version 2.0"},
        {"unknown record", Stream().Header().U8(42).bytes, "unknown record type 42"},
        {"remoting record", Stream().Header().U8(21).bytes, "unsupported record MethodCall"},
        {"untyped members", Stream().Header().U8(2).bytes,
         "unsupported record SystemClassWithMembers"},
        {"stray reference", Stream().Header().U8(9).I32(1).bytes,
         "MemberReference cannot stand between objects"},
        {"no end", Stream().Header().U8(6).I32(1).Str("a").bytes, "ends inside the record list"},
        {"trailing", oneString + "x", "1 bytes after the MessageEnd"},
        {"missing object", Stream().Header().OneMemberClass(1, 3).Str("D").U8(9).I32(7).End().bytes,
         "reference to missing object 7"},
        {"missing root", Stream().Header(5).U8(6).I32(1).Str("a").End().bytes,
         "root object 5 is not in the stream"},
        {"string slot holds a class",
         Stream().Header().OneMemberClass(1, 1).U8(9).I32(2)
             .U8(4).I32(2).Str("D").I32(0).End().bytes,
         "declared String but refers to a class object"},
        {"int array slot holds bytes",
         Stream().Header().OneMemberClass(1, 7).U8(8).U8(9).I32(2)
             .U8(15).I32(2).I32(1).U8(2).U8(5).End().bytes,
         "but refers to a primitive array"},
        {"typed primitive in a class slot",
         Stream().Header().OneMemberClass(1, 3).Str("D").U8(8).U8(8).I32(5).End().bytes,
         "typed primitive stands where class D is declared"},
        {"null run as a member", Stream().Header().OneMemberClass(1, 2).U8(13).U8(2).bytes,
         "ObjectNullMultiple256 outside an array"},
        {"char member", Stream().Header().OneMemberClass(1, 0).U8(3).bytes,
         "unsupported primitive type 3"},
        {"unknown member type", Stream().Header().OneMemberClass(1, 9).bytes,
         "unknown member type 9"},
        {"member count", Stream().Header().U8(4).I32(1).Str("C").I32(1000000).bytes,
         "member count 1000000 exceeds the stream"},
        {"negative member count", Stream().Header().U8(4).I32(1).Str("C").I32(-1).bytes,
         "negative member count"},
        {"layout before definition", Stream().Header().U8(1).I32(1).I32(9).bytes,
         "class layout of object 9 is used before it is defined"},
        {"library before definition", Stream().Header().U8(5).I32(1).Str("C").I32(0).I32(9).bytes,
         "library 9 is used before it is defined"},
        {"duplicate id", Stream().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End().bytes,
         "object id 1 defined twice"},
        {"string length", Stream().Header().U8(6).I32(1).U8(100).Raw("ab").bytes,
         "length 100 of a string runs past the end"},
        {"string length prefix", Stream().Header().U8(6).I32(1).Raw("\xff\xff\xff\xff\x7f").bytes,
         "bad length of a string"},
        {"negative array length", Stream().Header().U8(15).I32(1).I32(-1).bytes,
         "negative array length -1"},
        {"array past the end", Stream().Header().U8(15).I32(1).I32(1000).U8(8).I32(0).bytes,
         "array of 1000 elements runs past the end"},
        {"huge array", Stream().Header().U8(16).I32(1).I32(0x7fffffff).bytes,
         "is beyond the limit"},
        {"null run overflow", Stream().Header().U8(16).I32(1).I32(2).U8(13).U8(5).bytes,
         "a run of 5 nulls overflows an array"},
        {"empty null run", Stream().Header().U8(16).I32(1).I32(2).U8(13).U8(0).bytes,
         "an empty run of nulls"},
        {"array rank", Stream().Header().U8(7).I32(1).U8(0).I32(2).bytes,
         "unsupported array rank 2"},
        {"array shape", Stream().Header().U8(7).I32(1).U8(3).bytes, "unsupported array shape 3"},
        {"primitive binary array", Stream().Header().U8(7).I32(1).U8(0).I32(1).I32(1).U8(0).bytes,
         "unsupported BinaryArray of primitives"},
        {"truncated header", header.substr(0, 7), "ends inside the header"},
    };
    // clang-format on
    for (const BadStream& c : cases) {
        // Names the case in a failure, since all of them share the two checks below.
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(nrbf::Read(c.bytes, &error));
        // Checking the reason matters, because a stream could also be refused for some other fault
        // than the one it was built to show.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(NrbfRead, RefusalsSayWhereInTheStream) {
    std::string error;
    EXPECT_FALSE(nrbf::Read(Stream().Header().U8(42).bytes, &error));
    // The header fills bytes 0 to 16, so the record type is byte 17: the position is where the
    // faulty record starts.
    EXPECT_EQ(error, "at byte 17: unknown record type 42");
}

TEST(NrbfRead, LimitsBoundWhatAHostileStreamCosts) {
    // Each level holds the next as an inline object of the same layout.
    Stream deep;
    // The class has one member that may hold any object, and its value follows inline. Each record
    // in the loop is therefore the value of the one before it, nearly 20000 levels deep.
    deep.Header().OneMemberClass(1, 2);
    for (int id = 2; id < 20000; ++id) deep.U8(1).I32(id).I32(1);
    // A null as the innermost value and the end record complete the stream, so its depth is the
    // only reason to refuse it.
    deep.U8(10).End();
    std::string error;
    EXPECT_FALSE(nrbf::Read(deep.bytes, &error));
    EXPECT_NE(error.find("records nested deeper than 64"), std::string::npos) << error;

    nrbf::Limits small;
    // The limit counts the items of all arrays together: each array of 600 stays below 1000, and
    // the second brings the sum to 1200.
    small.maxTotalItems = 1000;
    small.maxObjects = 3;
    Stream items;
    // A null run takes five bytes for 600 items, so the size of the stream says little about the
    // memory it asks for. That is why a limit on items is needed.
    items.Header().U8(16).I32(1).I32(600).U8(14).I32(600);
    items.U8(16).I32(2).I32(600).U8(14).I32(600).End();
    EXPECT_FALSE(nrbf::Read(items.bytes, &error, small));
    EXPECT_NE(error.find("more than 1000 array items"), std::string::npos) << error;

    Stream objects;
    objects.Header();
    // Strings count as objects as well, so the fourth one goes over the limit of 3. The stream
    // above has only two objects and cannot trip this limit.
    for (int id = 1; id <= 4; ++id) objects.U8(6).I32(id).Str("s");
    objects.End();
    EXPECT_FALSE(nrbf::Read(objects.bytes, &error, small));
    EXPECT_NE(error.find("more than 3 objects"), std::string::npos) << error;

    // Within the limits the same shapes read.
    EXPECT_TRUE(nrbf::Read(items.bytes, &error)) << error;
}

// An object array of [null, "A", null, null, "A", 300 nulls, 7] is written as the .NET writer
// writes it: the string where first met, then by reference, and each run of nulls folded.
TEST(NrbfWrite, NullRunsAndSharedStringsAreWrittenCompactly) {
    nrbf::Graph graph;
    // The string is added to the graph before the array, yet below it gets id 2 and the array id
    // 1: the writer numbers objects in the order it meets them from the root.
    nrbf::ObjectIndex a = graph.AddString("A");
    std::vector<nrbf::Value> items = {nrbf::Value::Null(), nrbf::Value::Reference(a),
                                      nrbf::Value::Null(), nrbf::Value::Null(),
                                      nrbf::Value::Reference(a)};
    // The values that resize adds are nulls by default, which makes the long run.
    items.resize(items.size() + 300);
    items.push_back(nrbf::Value::Int32(7));
    graph.root = graph.AddObjectArray(nrbf::TypeInfo::Of(nrbf::BinaryType::kObject), items);

    Stream expected;
    // 5 items, 300 nulls and the final number make 306. The declared length counts every null,
    // however it is folded.
    expected.Header().U8(16).I32(1).I32(306);
    // A single null has its own record (10), and two nulls become a run with a one-byte count
    // (13). The second "A" is a reference (9) to id 2.
    expected.U8(10).U8(6).I32(2).Str("A").U8(13).U8(2).U8(9).I32(2);
    // 300 does not fit into one byte, so this run uses the record with a 32-bit count (14). The
    // number carries its type with it, because the array declares only objects.
    expected.U8(14).I32(300).U8(8).U8(8).I32(7).End();

    std::string error;
    auto written = nrbf::Write(graph, &error);
    ASSERT_TRUE(written) << error;
    EXPECT_TRUE(*written == expected.bytes);

    auto back = nrbf::Read(*written, &error);
    ASSERT_TRUE(back) << error;
    const nrbf::Object& array = back->objects[back->root];
    ASSERT_EQ(array.values.size(), 306u);
    // Index 4 is the second "A", so this follows the reference and not the string written inline.
    EXPECT_EQ(back->objects[array.values[4].target].text, "A");
    // The last of the 300 nulls, at 5 + 300 - 1 = 304; the number comes right after it.
    EXPECT_TRUE(array.values[304].IsNull());
    EXPECT_EQ(array.values[305].AsInt32(), 7);
}

TEST(NrbfWrite, GraphsThatAreNotWellFormedAreRefused) {
    // Builds a new graph on each call, one object with an int member n and a string member s, so
    // that an edit in one case cannot leak into the next.
    auto base = [] {
        nrbf::Graph g;
        std::size_t c = g.AddClass({"C",
                                    nrbf::kNoLibrary,
                                    {"n", "s"},
                                    {nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::kInt32),
                                     nrbf::TypeInfo::Of(nrbf::BinaryType::kString)}});
        g.root = g.AddClassObject(c, {nrbf::Value::Int32(1), nrbf::Value::Null()});
        return g;
    };
    std::string error;
    // The unedited graph can be written, so each refusal below comes from the edit alone.
    ASSERT_TRUE(nrbf::Write(base(), &error)) << error;

    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*edit)(nrbf::Graph&);
        const char* reason;
    };
    // Each edit breaks one rule. The graph has a single object, so index 9 leads nowhere; a
    // reference to the root does lead to an object, but to one that is not a string.
    const Case cases[] = {
        {"root", [](nrbf::Graph& g) { g.root = 9; }, "the root is not an object"},
        {"value count", [](nrbf::Graph& g) { g.objects[0].values.pop_back(); },
         "has 1 values for 2 members"},
        {"dangling", [](nrbf::Graph& g) { g.objects[0].values[1] = nrbf::Value::Reference(9); },
         "member s does not hold a value of its declared type String"},
        {"primitive kind", [](nrbf::Graph& g) { g.objects[0].values[0] = nrbf::Value::Boolean(1); },
         "member n does not hold a value"},
        {"string slot",
         [](nrbf::Graph& g) { g.objects[0].values[1] = nrbf::Value::Reference(g.root); },
         "member s does not hold a value"},
        {"library", [](nrbf::Graph& g) { g.classes[0].library = 3; }, "names a library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nrbf::Graph g = base();
        c.edit(g);
        EXPECT_FALSE(nrbf::Write(g, &error));
        // The message names the member or rule concerned, which shows that the writer stopped at
        // the edit made and not at something else.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
