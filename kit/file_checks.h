// file_checks.h -- the kit's rules for one file, whoever read it: the folder's check and the page's
// editor apply the same ones and write the same lines.
#pragma once
#include "assets/attached.h"
#include "kit/kit_files.h"
#include "kit/picture.h"
#include <array>
#include <string>
#include <vector>

struct KitProblem {
    std::string line;   // one line, naming the file, the rule and the fix
    bool warning;       // true: the intro still builds
};

struct KitReport {
    std::vector<KitProblem> problems;    // in the order of the kit's table of files
    std::vector<AttachedAsset> assets;   // the eight, in the loader's forms, when errors is 0
    int errors = 0;
    int warnings = 0;
};

// Each font's cells by KitFileId, the engine's own for the intro's fonts; 0 for other files.
using FontCellCounts = std::array<int, kit_file_count>;
FontCellCounts engine_font_cells();

// The checks made so far, and the cells of the fonts that passed: the texts go by them.
struct KitCheck {
    KitReport report;
    FontCellCounts cells = engine_font_cells();
};

void kit_error(KitCheck& c, const std::string& line);
void kit_warning(KitCheck& c, const std::string& line);   // adds "warning: "

// The picture's header and its size against every bound of f, named as the file's name. True when
// its pixels may be decoded; width and height receive the header's.
bool check_picture_header(KitCheck& c, const KitFile& f, const std::string& name,
                          const std::vector<unsigned char>& file, int& width, int& height);

// The decoded picture's warnings; its asset in the loader's form, and a font's cells, are kept. file
// is what it was decoded from: in a BMP, opaque magenta is the one way to be transparent, so only a
// PNG is warned of it.
void check_picture_pixels(KitCheck& c, const KitFile& f, const std::string& name,
                          const std::vector<unsigned char>& file, const Picture& picture);

// A UTF-8 text: the glyph map's bytes as its asset, a warning for each line with gaps, and one when
// it is empty.
void check_text(KitCheck& c, const KitFile& f, const std::string& name, const std::vector<unsigned char>& file);

// Which of kit_file_names(f) the bytes go as: a picture's by its signature (-1 for neither PNG nor
// BMP); a module's by the name it was given when that is one the kit reads, else by its bytes.
int kit_file_form(const KitFile& f, const std::string& given_name, const std::vector<unsigned char>& bytes);

// The assets in the order the kit's archive holds them: by name.
void sort_by_name(std::vector<AttachedAsset>& assets);
