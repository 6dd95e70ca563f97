/*
 * Checks how a text table of picture names and sizes becomes placeholder image files. The first
 * test parses a small table held in a string, the next writes entries to a temporary folder and
 * reads the images back through the engine's own loader, and a third compares the fill colours of
 * several names. The last runs the same parser over the real asset tables and carries sizes from
 * one table to the next, so that a conflict between two of them shows.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "io/Image.h"
#include "placeholders/PlaceholderPictures.h"

namespace fs = std::filesystem;
using engine::Color4B;
using placeholders::PlaceholderPictures;

namespace {

TEST(PlaceholderTableTest, NamesMayHoldSpacesAndTheSizesComeLast) {
    const char* table =
        "# name width height\n"
        "Main_Screen_bg.png 1024 768\n"
        "\n"
        "  ear/Laser Gun (1).png\t120  80  \r\n"
        "two  spaces.png 5 6\n"
        "noSize.png\n"
        "bad.png 10 x\n"
        "zero.png 0 10\n"
        "huge.png 20000 10\n"
        "10 20\n"
        "last.png 1 1";
    std::vector<std::string> errors;
    auto entries = PlaceholderPictures::parseTable(table, "pictures.txt", &errors);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "Main_Screen_bg.png");
    EXPECT_EQ(entries[0].width, 1024);
    EXPECT_EQ(entries[0].height, 768);
    EXPECT_EQ(entries[1].name, "ear/Laser Gun (1).png");
    EXPECT_EQ(entries[1].width, 120);
    EXPECT_EQ(entries[1].height, 80);
    EXPECT_EQ(entries[2].name, "two  spaces.png");
    EXPECT_EQ(entries[3].name, "last.png");
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0].rfind("pictures.txt:6: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[4].rfind("pictures.txt:10: ", 0), 0u) << errors[4];
}

TEST(PlaceholderPicturesTest, WritesBorderedPicturesIntoSubfolders) {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "mc-placeholders-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    std::vector<PlaceholderPictures::Entry> entries = {
        {"plain.png", 10, 6}, {"Ear/sub dir/Cotton (2).png", 3, 40}, {"../escape.png", 4, 4}, {"/abs.png", 4, 4}};
    std::vector<std::string> errors;
    // Two of the four are written; the name that climbs out with ".." and the absolute one are
    // refused, with one error apiece.
    EXPECT_EQ(PlaceholderPictures::writeAll(entries, dir.string(), &errors), 2);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.png"));

    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile((dir / "plain.png").string()));
    EXPECT_EQ(image.getWidth(), 10);
    EXPECT_EQ(image.getHeight(), 6);
    Color4B fill = PlaceholderPictures::fillColor("plain.png");
    Color4B border = PlaceholderPictures::borderColor("plain.png");
    // The border is two pixels wide: in a 10 by 6 picture, columns 0, 1, 8 and 9 and rows 0, 1, 4
    // and 5 belong to it, leaving columns 2 to 7 of rows 2 and 3 for the fill.
    EXPECT_EQ(image.getPixel(0, 0), border);
    EXPECT_EQ(image.getPixel(1, 1), border);
    EXPECT_EQ(image.getPixel(9, 5), border);
    EXPECT_EQ(image.getPixel(8, 4), border);
    EXPECT_EQ(image.getPixel(2, 2), fill);
    EXPECT_EQ(image.getPixel(7, 3), fill);
    EXPECT_LT(border.r + border.g + border.b, fill.r + fill.g + fill.b);

    ASSERT_TRUE(image.initWithImageFile((dir / "Ear/sub dir/Cotton (2).png").string()));
    EXPECT_EQ(image.getHeight(), 40);  // narrower than two borders: all border
    // The colour is looked up by the entry's whole name, folders included.
    EXPECT_EQ(image.getPixel(1, 20), PlaceholderPictures::borderColor("Ear/sub dir/Cotton (2).png"));
    fs::remove_all(dir);
}

TEST(PlaceholderPicturesTest, ColoursAreStableAndDifferPerName) {
    EXPECT_EQ(PlaceholderPictures::fillColor("a.png"), PlaceholderPictures::fillColor("a.png"));
    std::vector<Color4B> colours;
    for (const char* name : {"a.png", "b.png", "Main_Screen_bg.png", "Main_Screen_bg2.png", "ear/tool.png"})
        colours.push_back(PlaceholderPictures::fillColor(name));
    // Starting j after i compares each pair once, ten pairs for five names.
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(colours[i].a, 255);
        EXPECT_GT(colours[i].r + colours[i].g + colours[i].b, 120) << "never very dark";
        for (std::size_t j = i + 1; j < colours.size(); ++j) EXPECT_NE(colours[i], colours[j]) << i << " " << j;
    }
}

}  // namespace

namespace {

// Every table goes into one folder: a picture two levels share must have one size, or the
// build order would decide which one the game sees.
TEST(AssetTablesTest, APictureTwoTablesNameHasOneSize) {
    std::map<std::string, std::pair<std::string, std::string>> seen;  // name -> (size, table)
    for (const auto& entry : fs::directory_iterator(fs::path(MOONCLINIC_ASSETS) / "tables")) {
        const std::string table = entry.path().filename().string();
        if (!table.ends_with("-pictures.txt")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> errors;
        for (const auto& picture : PlaceholderPictures::parseTable(text.str(), table, &errors)) {
            const std::string size = std::to_string(picture.width) + " x " + std::to_string(picture.height);
            // When the name is already there, emplace leaves the stored pair alone and returns it,
            // so a repeat is compared with the size seen first.
            auto [it, fresh] = seen.emplace(picture.name, std::make_pair(size, table));
            if (!fresh) {
                EXPECT_EQ(it->second.first, size) << picture.name << " in " << table << " and in " << it->second.second;
            }
        }
        EXPECT_TRUE(errors.empty()) << table << ": " << (errors.empty() ? "" : errors.front());
    }
    // Without a floor on the distinct names, the test would also pass if no table matched the
    // suffix.
    EXPECT_GT(seen.size(), 100u);
}

}  // namespace
