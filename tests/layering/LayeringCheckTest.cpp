#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/layering/LayeringCheck.h"

namespace touchline::tools {
namespace {

// A small tree with every kind of violation planted next to includes that are allowed.
class LayeringFixture : public ::testing::Test {
 protected:
  touchline::testing::TempFolder folder;

  // The stream is a temporary and closes at the end of its statement, so the text is on disk
  // before the check reads it.
  void Write(const std::string& file, const std::string& text) {
    const auto path = folder.Path() / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // Keeps the order in which the check reports, and the tests compare whole lists, so that order
  // is part of what is tested.
  std::vector<std::string> Found() {
    std::vector<std::string> lines;
    for (const auto& violation : CheckLayering(folder.Path())) lines.push_back(Describe(violation));
    return lines;
  }
};

TEST_F(LayeringFixture, PlantedViolationsAreCaughtAndAllowedIncludesAreNot) {
  // Allowed: the platform wraps third-party libraries; the module uses platform headers.
  Write("platform/json/Parser.h",
        "#pragma once\n#include <string>\n#include \"platform/json/Field.h\"\n");
  Write("platform/json/Field.h", "#pragma once\n");
  Write("platform/json/Parser.cpp", "#include <simdjson.h>\n#include \"platform/json/Parser.h\"\n");
  Write("module/common/Signature.h", "#pragma once\n#include \"platform/json/Parser.h\"\n");
  Write("server/Check.cpp", "#include \"module/common/RequestSignature.h\"\n");
  Write("app/Run.cpp",
        "#include \"module/embed/Module.h\"\n#include \"module/common/Settings.h\"\n");
  EXPECT_EQ(Found(), std::vector<std::string>{});

  // Planted: a platform header reaching up, a module header pulling simdjson in through a
  // platform header, a module source using OpenSSL itself, the server and app reaching in.
  Write("platform/ui/Button.h", "#pragma once\n  #  include \"module/scenes/Kit.h\"\n");
  Write("platform/json/Mapper.h", "#pragma once\n#include <simdjson.h>\n");
  Write("module/match/Feed.h", "#pragma once\n#include \"platform/json/Mapper.h\"\n");
  Write("module/match/Feed.cpp", "#include \"Feed.h\"\n#include <openssl/evp.h>\n");
  Write("server/Votes.cpp", "#include \"module/match/Feed.h\"\n");
  Write("app/Dump.cpp", "#include \"module/match/Feed.h\"\n");
  Write("app/Scenes.cpp", "#include \"module/scenes/SceneCatalog.h\"\n");
  const std::string moduleRule =
      ": module/ reaches curl, SQLite, SDL, OpenGL, OpenSSL, simdjson, the image codecs, FFmpeg, "
      "libpq and ALSA only through platform/";
  EXPECT_EQ(
      Found(),
      (std::vector<std::string>{
          "app/Dump.cpp includes module/match/Feed.h: app/ reaches the module through its "
          "entry point, module/embed",
          "app/Scenes.cpp includes module/scenes/SceneCatalog.h: app/ reaches the module "
          "through its entry point, module/embed",
          "module/match/Feed.cpp includes openssl/evp.h" + moduleRule,
          "module/match/Feed.cpp includes simdjson.h through platform/json/Mapper.h" + moduleRule,
          "module/match/Feed.h includes simdjson.h through platform/json/Mapper.h" + moduleRule,
          "platform/ui/Button.h includes module/scenes/Kit.h: platform/ never includes "
          "module/, app/ or server/",
          "server/Votes.cpp includes module/match/Feed.h: server/ reaches the module only "
          "for the request signature",
      }));
}

// Each experience's scene builders live beside its code; the kit holds what they share.
TEST_F(LayeringFixture, SceneBuildersStayInTheirExperiencesRooms) {
  Write("module/match/ui/GameScreen.h", "#pragma once\n");
  Write("module/match/scene/MatchScreens.h", "#pragma once\n");
  Write("module/portal/HintScreen.h", "#pragma once\n#include \"module/match/ui/GameScreen.h\"\n");
  Write("module/scenes/SceneKit.h", "#pragma once\n");
  Write("module/scenes/SceneCatalog.cpp", "#include \"module/portal/scene/PortalScene.h\"\n");
  // Allowed: its own code, the kit, and what its own code is built on (the portal's screens are
  // match screens).
  Write("module/portal/scene/PortalScene.h",
        "#pragma once\n#include \"module/portal/HintScreen.h\"\n"
        "#include \"module/scenes/SceneKit.h\"\n#include \"module/match/ui/GameScreen.h\"\n");
  EXPECT_EQ(Found(), std::vector<std::string>{});

  // Planted: a builder using another experience's builder, one using code its own experience
  // never uses, and the kit reaching into an experience's builders.
  Write("module/portal/scene/PortalPanels.cpp", "#include \"module/match/scene/MatchScreens.h\"\n");
  Write("module/soccer/scene/SoccerScene.cpp", "#include \"module/portal/HintScreen.h\"\n");
  Write("module/scenes/PlayerWheel.cpp", "#include \"module/match/scene/MatchScreens.h\"\n");
  const std::string rooms =
      ": an experience's scene builders use its own code, what that code is built on and the "
      "scene kit, never another experience's builders";
  EXPECT_EQ(
      Found(),
      (std::vector<std::string>{
          "module/portal/scene/PortalPanels.cpp includes module/match/scene/MatchScreens.h" + rooms,
          "module/scenes/PlayerWheel.cpp includes module/match/scene/MatchScreens.h: "
          "module/scenes holds what the experiences share; only its catalog includes their "
          "builders",
          "module/soccer/scene/SoccerScene.cpp includes module/portal/HintScreen.h" + rooms,
      }));
}

// The walk from X.h goes to A.h, B.h and back to A.h, where it has to stop. The curl include in
// B.h is still reported, and just once.
TEST_F(LayeringFixture, IncludeCyclesEndTheWalk) {
  Write("platform/a/A.h", "#include \"platform/a/B.h\"\n");
  Write("platform/a/B.h", "#include \"platform/a/A.h\"\n#include <curl/curl.h>\n");
  Write("module/x/X.h", "#include \"platform/a/A.h\"\n");
  const auto found = Found();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("module/x/X.h includes curl/curl.h through platform/a/B.h"),
            std::string::npos)
      << found[0];
}

}  // namespace
}  // namespace touchline::tools
