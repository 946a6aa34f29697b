/*
 * Checks how the user's pictures folder is found. A table covers the parser for the user-dirs
 * file, with a fixed home, and the fixture then covers the search order over a temporary home and
 * a map that plays the environment. Sources are tried from the variable, through the file, down to
 * Pictures in the home, and an unusable value falls through to the next source.
 */
#include "platform/device/UserDirs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using platform::ParseUserDir;

TEST(UserDirsTest, OnlyHomeRelativeAndAbsoluteQuotedValuesAreTaken) {
  struct Case {
    const char* text;
    std::optional<std::filesystem::path> folder;
  };
  // The last assignment wins, so $HOME/a followed by $HOME/b gives /home/fan/b. $HOME must end at
  // a slash or the closing quote, which is why $HOMEWORK/x is no match. A bare $HOME yields
  // "/home/fan/", and the trailing slash matters here because path comparison tells it from
  // "/home/fan".
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/fan/Pictures"},
      {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"", "/home/fan/Bilder"},
      {"XDG_PICTURES_DIR=\"/media/photos\"\n", "/media/photos"},
      {"  XDG_PICTURES_DIR = \"$HOME/My Pictures\"  \r\n", "/home/fan/My Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/Say \\\"cheese\\\"\"", "/home/fan/Say \"cheese\""},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"", "/home/fan/b"},
      {"XDG_PICTURES_DIR=\"$HOME\"", "/home/fan/"},
      {"XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/unclosed", std::nullopt},
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"", std::nullopt},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"", std::nullopt},
      {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseUserDir(c.text, "XDG_PICTURES_DIR", "/home/fan"), c.folder) << c.text;
  }
}

class PicturesFolderTest : public ::testing::Test {
 protected:
  TempFolder home;
  // Declared after home because its initializer reads the temporary folder's path, and members are
  // initialized in declaration order.
  std::map<std::string, std::string> environment{{"HOME", home.Path().string()}};

  std::optional<std::filesystem::path> Folder() {
    // The lookup acts like getenv, giving null for an unset name. The pointer refers to text
    // inside the map, so it holds until that entry is changed.
    return platform::PicturesFolder([this](const char* key) -> const char* {
      auto found = environment.find(key);
      return found == environment.end() ? nullptr : found->second.c_str();
    });
  }
  void WriteUserDirs(const std::filesystem::path& config, const std::string& text) {
    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << text;
  }
};

TEST_F(PicturesFolderTest, TheVariableThenTheUserDirsFileThenPicturesInTheHome) {
  // Nothing has created this folder, so the answer is a path that need not exist yet.
  EXPECT_EQ(Folder(), home.Path() / "Pictures");
  WriteUserDirs(home.Path() / ".config", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(Folder(), home.Path() / "Fotos");

  const std::filesystem::path elsewhere = home.Path() / "elsewhere";
  WriteUserDirs(elsewhere, "XDG_PICTURES_DIR=\"/srv/club-photos\"\n");
  // From here the file is looked for in this folder instead of .config, whose Fotos entry is still
  // in place and now has no effect.
  environment["XDG_CONFIG_HOME"] = elsewhere.string();
  EXPECT_EQ(Folder(), "/srv/club-photos");

  // The file still names /srv/club-photos, so this shows the variable taking precedence over it.
  environment["XDG_PICTURES_DIR"] = "/data/pictures";
  EXPECT_EQ(Folder(), "/data/pictures");
}

TEST_F(PicturesFolderTest, AFolderSwitchedOffOrRelativeFallsBackToPicturesInTheHome) {
  WriteUserDirs(home.Path() / ".config", "XDG_PICTURES_DIR=\"$HOME/\"\n");
  EXPECT_EQ(Folder(), home.Path() / "Pictures") << "the home itself switches the folder off";
  environment["XDG_PICTURES_DIR"] = "relative/pictures";
  // The relative variable is skipped, and the file behind it still names the home, so the search
  // goes on to the default.
  EXPECT_EQ(Folder(), home.Path() / "Pictures");
  environment["XDG_CONFIG_HOME"] = "not/absolute";
  EXPECT_EQ(Folder(), home.Path() / "Pictures");
}

}  // namespace
}  // namespace touchline::testing
