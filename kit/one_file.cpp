// one_file.cpp -- the page's files carried inside its index.html: the engine's script, the page's
// script and its style inline, the favicon as a data: URL, and the rest in <script type="text/plain"
// data-file="NAME"> elements that index.js reads in place of fetching them (file:// fetches
// nothing): the player's two modules as text, the engine's WebAssembly and the archive in base64.
#include "kit/one_file.h"
#include "assets/archive.h"
#include "assets/attached.h"
#include "assets/intro_settings.h"
#include "kit/base64.h"
#include "kit/fault.h"
#include "kit/page_files.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

const char* const one_file_sources[one_file_source_count] = {
    "index.html",
    "index.js",
    "style.css",
    "favicon.png",
    "copperline.js",
    "copperline.wasm",
    "chiptune3.js",
    "chiptune3.worklet.js",
    "libopenmpt.worklet.js",
};

// A file's bytes, held as text, in base64.
static std::string base64(const std::string& bytes)
{
    return base64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Replaces the one place from stands in text; false when it stands there not exactly once.
static bool replace_once(std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

// Whether text can stand inside a <script> or <style> element as it is: nothing in it may end the
// element or send the parser into its escaped states.
static bool inlinable(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text.find("</script") == std::string::npos && text.find("</style") == std::string::npos &&
           text.find("<!--") == std::string::npos;
}

// The page's files by name, as text.
using PageTexts = std::map<std::string, std::string>;

// Carried in base64, or as the bytes they are.
static bool binary(const std::string& name) { return name == "favicon.png" || name == "copperline.wasm"; }

// Every file of one_file_sources; false naming the first that is missing, or that would end the
// element it goes into.
static bool gather(const std::vector<PageFile>& page, PageTexts& t, std::string& fault)
{
    for (const char* name : one_file_sources) {
        const auto f = std::find_if(page.begin(), page.end(), [&](const PageFile& p) { return p.name == name; });
        if (f == page.end())
            return failed(fault, std::string(name) + " is missing from the page");
        std::string& text = t[name] = std::string(f->bytes.begin(), f->bytes.end());
        if (f->name != "index.html" && !binary(f->name) && !inlinable(text))
            return failed(fault, f->name + " holds an end tag or a comment's start, which the one file cannot carry");
    }
    return true;
}

// The player as a page of data: URLs can load it. chiptune3.js finds its worklet beside itself, and
// a data: URL has nothing beside it: it takes the worklet's URL from its settings instead (index.js
// gives it). The worklet imports libopenmpt's module from beside itself: that goes inside it, in a
// function of its own so that its names stay its own.
static bool mend_player(PageTexts& t, std::string& fault)
{
    if (!replace_once(t["chiptune3.js"], "new URL('./chiptune3.worklet.js', import.meta.url)", "this.config.worklet"))
        return failed(fault, "chiptune3.js is not the player make web copies");
    if (!replace_once(t["libopenmpt.worklet.js"], "export default libopenmpt;", "return libopenmpt;"))
        return failed(fault, "libopenmpt.worklet.js is not the module make web copies");
    if (!replace_once(t["chiptune3.worklet.js"], "import libopenmptPromise from './libopenmpt.worklet.js'\n",
                      "const libopenmptPromise = (() => {\n" + t["libopenmpt.worklet.js"] + "\n})()\n"))
        return failed(fault, "chiptune3.worklet.js is not the worklet make web builds");
    return true;
}

// The archive's assets, plain; none for the built-in intro's (an empty archive). Its directory is
// walked here: archive_fetch_from would look on disk for a name the archive lacks.
static bool archive_assets(const std::vector<unsigned char>& archive, std::vector<AttachedAsset>& assets,
                           std::string& fault)
{
    assets.clear();
    if (archive.empty())
        return true;
    AttachedArchive parsed;
    if (const char* why = parse_attached_file(archive, parsed))
        return failed(fault, std::string("the intro's archive is damaged: ") + why);
    std::size_t at = parsed.data_offset;
    for (const ArchiveEntry& entry : parsed.directory) {
        if (!entry.name)
            break;
        AttachedAsset asset{entry.name, {parsed.data.begin() + at, parsed.data.begin() + at + entry.size}};
        if (!entry.plain)
            descramble(asset.bytes.data(), std::int32_t(asset.bytes.size()));
        assets.push_back(std::move(asset));
        at += std::size_t(entry.size);
    }
    return true;
}

static std::string carried(const std::string& name, const std::string& content)
{
    return "<script type=\"text/plain\" data-file=\"" + name + "\">" + content + "</script>\n";
}

// index.html as a kit's page has it (its archive named, its settings and the logo's favicon), the
// editor left out since its files are not carried, and every file in it.
static bool fill_html(PageTexts& t, const std::vector<unsigned char>& archive, const std::vector<AttachedAsset>& assets,
                      std::string& html, std::string& fault)
{
    html = archive.empty() ? t["index.html"] : kit_page_index(t["index.html"], assets);
    IntroSettings page_settings = assets_settings(assets);
    page_settings.editor = 0;
    if (!html.empty())
        html = with_page_settings(html, page_settings);
    const std::string files =
        carried("chiptune3.js", t["chiptune3.js"]) + carried("chiptune3.worklet.js", t["chiptune3.worklet.js"]) +
        carried("copperline.wasm", base64(t["copperline.wasm"])) +
        (archive.empty() ? "" : carried(web_archive_name, base64({archive.begin(), archive.end()})));
    // A kit's page has its favicon inside it already; the built-in page's is the file beside it.
    const std::string icon = "href=\"favicon.png\"";
    const bool filled =
        !html.empty() &&
        (html.find(icon) == std::string::npos ||
         replace_once(html, icon, "href=\"data:image/png;base64," + base64(t["favicon.png"]) + "\"")) &&
        replace_once(html, "<link rel=\"stylesheet\" href=\"style.css\">", "<style>\n" + t["style.css"] + "</style>") &&
        replace_once(html, "<script src=\"copperline.js\"></script>",
                     "<script>\n" + t["copperline.js"] + "\n</script>") &&
        replace_once(html, "<script type=\"module\" src=\"index.js\"></script>",
                     files + "<script type=\"module\">\n" + t["index.js"] + "\n</script>");
    return filled || failed(fault, "index.html is not the page make web builds");
}

bool make_one_file(const std::vector<PageFile>& page, const std::vector<unsigned char>& archive, std::string& html,
                   std::string& fault)
{
    PageTexts texts;
    std::vector<AttachedAsset> assets;
    return gather(page, texts, fault) && mend_player(texts, fault) && archive_assets(archive, assets, fault) &&
           fill_html(texts, archive, assets, html, fault);
}
