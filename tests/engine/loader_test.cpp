/*
 * Checks how scene JSON becomes objects and component fields, and how bad input is turned away.
 * Good scenes are loaded and their values read back; broken ones go to faultsOf, which returns the
 * reported faults, each with a file, a JSON path and a message. The journal is cleared before each
 * fixture test, so an empty one afterwards shows that no Recorder callback ran. The last test
 * leaves the fixture aside and checks which file paths are read at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/test_components.h"
#include "platform/engine/file_read.h"
#include "support/scene_fixture.h"

using namespace pl;
using namespace pl::engine;
using pl::test::journal;
using pl::test::Recorder;

namespace {

class Loader : public pl::test::SceneFixture {
 protected:
  void SetUp() override { journal().clear(); }
};

// Target names an object by its path from the root and Partner by bare name, here a Recorder on a
// child listed after the component that refers to it. References therefore have to be resolved
// once the objects exist.
TEST_F(Loader, ReadsFieldsOfEveryKind) {
  load(R"({
    "settings": {"gravity": [0, -9.81, 0]},
    "objects": [
      {"name": "Table", "tag": "Flipper", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Recorder", "label": "t", "Count": 3, "Speed": 2.5, "Flag": true,
         "Offset": [1, 0, -1], "Tint": "#FF000080", "Numbers": [1, 2, 3],
         "Rows": [{"Count": 1, "Text": "one"}, {"Count": 2}],
         "Target": "Table/Left", "Partner": "Right"}],
       "children": [{"name": "Left"}, {"name": "Right", "components": [{"type": "Recorder", "label": "right"}]}]}
    ]})");
  Object& t = object("Table");
  auto* r = t.getComponent<Recorder>();
  EXPECT_EQ(t.tag(), "Flipper");
  EXPECT_EQ(t.layer(), 8);
  EXPECT_EQ(t.transform().position(), (Vec3{1, 2, 3}));
  EXPECT_NEAR(t.transform().eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(r->Count, 3);
  EXPECT_EQ(r->Speed, 2.5f);
  EXPECT_TRUE(r->Flag);
  EXPECT_EQ(r->Offset, (Vec3{1, 0, -1}));
  // The last two hex digits of the colour are alpha: 80 is 128, read as 128 / 255.
  EXPECT_NEAR(r->Tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(r->Numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(r->Rows.size(), 2u);
  EXPECT_EQ(r->Rows[0].Text, "one");
  EXPECT_EQ(r->Rows[1].Count, 2);
  EXPECT_EQ(r->Target.get(), &object("Table/Left"));
  EXPECT_EQ(r->Partner->label, "right");
  EXPECT_TRUE(scene().settings().member("gravity").isArray());

  // Code that knows the type only by name reads the same fields through the registry.
  const TypeInfo& type = r->type();
  // fieldValue gives a pointer to the live field, as the comparison with &r->Numbers shows, and
  // null when the name or the type does not match. Callers have to test it before reading.
  ASSERT_NE(type.fieldValue<int>(*r, "Count"), nullptr);
  EXPECT_EQ(*type.fieldValue<int>(*r, "Count"), 3);
  EXPECT_EQ(type.fieldValue<std::vector<int>>(*r, "Numbers"), &r->Numbers);
  EXPECT_EQ(type.fieldValue<float>(*r, "Count"), nullptr) << "a field of another type reads as none";
  EXPECT_EQ(type.fieldValue<int>(*r, "NoSuchField"), nullptr);
}

// An instance's entries are laid over the template's. Components pair up in order, so the empty
// first entry of L2 leaves Count at 1 and the second sets 9. Children pair up by name, so Glow is
// changed in place and Extra, which the template lacks, is added. BigLamp is built on Lamp, so L3
// has Lamp's tag along with the new scale.
TEST_F(Loader, TemplateInstancesTakeOverrides) {
  load(R"({
    "templates": {
      "Lamp": {"name": "Lamp", "tag": "Blink", "components": [{"type": "Recorder", "label": "lamp", "Count": 1},
                                                              {"type": "Recorder", "label": "second"}],
               "children": [{"name": "Glow", "components": [{"type": "Recorder", "label": "glow", "Target": "./Glow"}]}]},
      "BigLamp": {"template": "Lamp", "name": "BigLamp", "scale": [2, 2, 2]}
    },
    "objects": [
      {"template": "Lamp", "name": "L1", "position": [1, 0, 0]},
      {"template": "Lamp", "name": "L2", "components": [{"type": "Recorder"}, {"type": "Recorder", "Count": 9}],
       "children": [{"name": "Glow", "components": [{"type": "Recorder", "Count": 5}]}, {"name": "Extra"}]},
      {"template": "BigLamp", "name": "L3"}
    ]})");
  auto comps = [&](std::string_view p) { return object(p).getComponents<Recorder>(); };
  EXPECT_EQ(comps("L1")[0]->Count, 1);
  EXPECT_EQ(comps("L2")[0]->Count, 1);
  EXPECT_EQ(comps("L2")[1]->Count, 9);
  EXPECT_EQ(comps("L2/Glow")[0]->Count, 5);
  EXPECT_NE(scene().find("L2/Extra"), nullptr);
  EXPECT_EQ(object("L3").transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(object("L3").tag(), "Blink");
  // "./" references point into the copy they belong to.
  EXPECT_EQ(comps("L1/Glow")[0]->Target.get(), &object("L1/Glow"));
  // Target is "./Glow" on Glow itself, so "./" starts at the root of the copy and not at the
  // object that holds the component.
  EXPECT_EQ(comps("L2/Glow")[0]->Target.get(), &object("L2/Glow"));
}

// One broken scene and the fault it must give. The path is empty when the document as a whole is
// at fault, as with text that is not JSON.
struct FaultCase {
  const char* what;
  const char* json;
  const char* path;     // JSON path of the fault
  const char* message;  // part of the message
};

class LoaderFaults : public Loader, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LoaderFaults, AreReportedWithPathAndNothingLoads) {
  const FaultCase& c = GetParam();
  auto faults = faultsOf(c.json);
  ASSERT_FALSE(faults.empty()) << c.what;
  bool found = false;
  for (const auto& f : faults) {
    EXPECT_EQ(f.file, "test.json");
    // One fault has to match both the path and the message text; further faults are allowed beside
    // it.
    if (f.jsonPath == c.path && f.message.find(c.message) != std::string::npos) found = true;
  }
  std::string all;
  for (const auto& f : faults) all += f.text() + "\n";
  EXPECT_TRUE(found) << c.what << "\n" << all;
  // A broken scene runs no callback at all.
  EXPECT_TRUE(journal().empty()) << c.what;
}

// The last column holds pieces of the loader's messages, so rewording a message there means
// changing it here. Misspellings such as positon and Cont are the faults under test. 1e999 is too
// big even for a double and fails in the parser with no path, while 1e39 is a valid double beyond
// the float limit of about 3.4e38 and is reported at its field. List positions count from 0, so
// /objects/2 is the third object. Template T is checked although no object uses it.
const FaultCase kFaults[] = {
    {"not json", "{\"objects\": [", "", "not valid JSON at line 1"},
    {"number beyond a double", "{\"objects\": [1e999]}", "", "number overflow"},
    {"root not object", "[1]", "", "expected a scene object"},
    {"unknown section", R"({"objects": [], "things": 1})", "/things", "unknown scene section"},
    {"missing name", R"({"objects": [{"components": []}]})", "/objects/0/name", "non-empty \"name\""},
    {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Flipperz"}]}]})",
     "/objects/0/components/0/type", "unknown component type \"Flipperz\""},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Cont": 1}]}]})",
     "/objects/0/components/0/Cont", "unknown field \"Cont\" of Recorder; its fields: label, Count"},
    {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Count": "three"}]}]})",
     "/objects/0/components/0/Count", "expected a whole number, found \"three\""},
    {"fraction for int", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Count": 1.5}]}]})",
     "/objects/0/components/0/Count", "expected a whole number"},
    {"int overflow", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Count": 4294967296}]}]})",
     "/objects/0/components/0/Count", "between -2147483648 and 2147483647"},
    {"short vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position", "[x, y, z]"},
    {"bad colour", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Tint": "#GG0000"}]}]})",
     "/objects/0/components/0/Tint", "colour"},
    {"unknown struct field",
     R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Rows": [{"Cnt": 1}]}]}]})",
     "/objects/0/components/0/Rows/0/Cnt", "one of the fields Count, Text"},
    {"unresolved path", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Target": "A/Nope"}]}]})",
     "/objects/0/components/0/Target", "no object at path \"A/Nope\""},
    {"ambiguous name",
     R"({"objects": [{"name": "X"}, {"name": "X"}, {"name": "A", "components": [{"type": "Recorder", "Target": "X"}]}]})",
     "/objects/2/components/0/Target", "used by 2 objects"},
    {"component missing on target",
     R"({"objects": [{"name": "X"}, {"name": "A", "components": [{"type": "Recorder", "Partner": "X"}]}]})",
     "/objects/1/components/0/Partner", "an object with a Recorder component"},
    {"unknown template", R"({"objects": [{"template": "Nope"}]})", "/objects/0/template", "no template named"},
    {"template cycle", R"({"templates": {"A": {"template": "A"}}, "objects": [{"template": "A"}]})",
     "/templates/A/template", "contains itself"},
    {"fault inside a template", R"({"templates": {"T": {"name": "T", "layer": 40}}, "objects": []})",
     "/templates/T/layer", "layer number from 0 to 31"},
    {"unknown template ref",
     R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Spawn": "Ball"}]}]})",
     "/objects/0/components/0/Spawn", "no template named \"Ball\""},
    {"unknown object key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", "/objects/0/positon",
     "unknown object property"},
    // Past the float range a value would turn into infinity (a time scale of
    // infinity hangs the frame loop).
    {"float field out of range", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Speed": 1e39}]}]})",
     "/objects/0/components/0/Speed", "within the float range"},
    {"vector out of range", R"({"objects": [{"name": "A", "position": [0, -1e300, 0]}]})", "/objects/0/position/1",
     "within the float range"},
};

// Each row runs as a test of its own, so a new fault needs only a new row.
INSTANTIATE_TEST_SUITE_P(Broken, LoaderFaults, ::testing::ValuesIn(kFaults));

TEST_F(Loader, GoodObjectsOfABrokenSceneGetNoCallbacks) {
  auto faults = faultsOf(R"({"objects": [{"name": "Fine", "components": [{"type": "Recorder"}]},
                                          {"name": "Bad", "components": [{"type": "Nope"}]}]})");
  // Fine is valid and comes first, yet it gets no create or enable, because one fault anywhere in
  // the scene holds back the callbacks of all its objects.
  EXPECT_EQ(faults.size(), 1u);
  EXPECT_TRUE(journal().empty());
}

TEST_F(Loader, ObjectsNestedTooDeeplyAreAFaultNotACrash) {
  // Children inside children, and templates built from templates, as deep as
  // a corrupt or generated file may go.
  constexpr int kDepth = 200000, kChain = 2000;
  std::string children = R"({"objects": [)";
  // Each turn opens an object and its children list, two levels of JSON, and the next loop closes
  // as many. The last "]}" ends the objects list and the scene.
  for (int i = 0; i < kDepth; ++i) children += R"({"name": "n", "children": [)";
  for (int i = 0; i < kDepth; ++i) children += "]}";
  children += "]}";
  // Each template from T1 on is based on the one before, and the only object asks for T1999. The
  // chain does not come back to itself, so a check for cycles alone would not stop it.
  std::string chain = R"({"templates": {"T0": {"name": "t"})";
  for (int i = 1; i < kChain; ++i) chain += ", \"T" + std::to_string(i) + R"(": {"template": "T)" + std::to_string(i - 1) + "\"}";
  chain += R"(}, "objects": [{"template": "T)" + std::to_string(kChain - 1) + R"("}]})";
  for (const std::string* text : {&children, &chain}) {
    auto faults = faultsOf(*text);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].text().find("nested"), std::string::npos) << faults[0].text();
  }
  EXPECT_TRUE(journal().empty());
}

}  // namespace

namespace {

// Scene files given by path are read only when they are regular files of a
// sane size: a folder, a device that never ends or a huge file each get a
// message saying so instead of a hang or a JSON parse error.
TEST(FileRead, OnlyRegularFilesOfASaneSizeAreRead) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pinlight_file_read_test";
  // A folder that is already there is accepted, such as one left by a run that an ASSERT ended
  // before remove_all.
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "small.json") << R"({"objects": []})"; }
  struct Case {
    std::filesystem::path path;
    std::size_t limit;
    const char* error;  // null: read
  };
  // small.json holds 15 bytes, so a limit of 4 refuses it while kMaxFileBytes lets it through.
  // /dev/zero, found on Unix-like systems, has no end, so it must be refused for its kind and not
  // after reading up to the limit.
  const Case cases[] = {
      {dir / "small.json", kMaxFileBytes, nullptr},
      {dir / "small.json", 4, "larger than"},
      {dir, kMaxFileBytes, "is a folder"},
      {"/dev/zero", kMaxFileBytes, "not a regular file"},
      {dir / "missing.json", kMaxFileBytes, "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string text, error;
    const bool ok = readWholeFile(c.path, text, error, c.limit);
    EXPECT_EQ(ok, c.error == nullptr) << error;
    // The else belongs to the test of c.error, because the EXPECT macros are built so that they do
    // not capture it.
    if (c.error) EXPECT_NE(error.find(c.error), std::string::npos) << error;
    else EXPECT_EQ(text, R"({"objects": []})");
  }
  Engine engine;
  // The same folder and device go through the scene loader, which must give one fault about the
  // path and not a JSON error.
  for (const std::filesystem::path& p : {dir, std::filesystem::path("/dev/zero")}) {
    auto r = loadSceneFromFile(engine, p.string());
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_NE(r.faults[0].message.find("cannot load the scene: the path is"), std::string::npos)
        << r.faults[0].message;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
