#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One picture of a texture atlas.
struct AtlasPage {
    std::string name;        ///< the picture's file name as written in the atlas
    std::string path;        ///< the picture's path, relative to the atlas file's folder
    int width = 0, height = 0;
    std::string format;      ///< pixel format as written (e.g. "RGBA8888")
    std::string minFilter, magFilter;
    std::string repeat = "none";
    bool premultipliedAlpha = false;
};

/// One named rectangle of a page.
struct AtlasRegion {
    std::string name;
    int page = 0;                        ///< index into Atlas::pages()
    int x = 0, y = 0;                    ///< top-left corner in the page
    int width = 0, height = 0;           ///< packed size, in the picture's own orientation
    int originalWidth = 0, originalHeight = 0;  ///< size before white space was stripped
    int offsetX = 0, offsetY = 0;        ///< stripped margin at the bottom left
    int degrees = 0;                     ///< 90 when stored turned, else 0
    int index = -1;
};

/// A parsed texture atlas text: pages and their regions, in file order.
class Atlas {
public:
    /// Parses atlas text; `name` labels errors and gives the folder of the pages. Null on error, with `error` set.
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& name, std::string& error);

    /// The atlas name given to parse.
    const std::string& name() const { return name_; }
    /// The pages in file order.
    const std::vector<AtlasPage>& pages() const { return pages_; }
    /// The regions in file order.
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    /// The first region called `name`, or null.
    const AtlasRegion* findRegion(const std::string& name) const;

private:
    std::string name_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace engine
