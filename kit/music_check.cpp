// music_check.cpp -- loads the module once with libopenmpt, keeping its log lines.
#include "kit/music_check.h"
#include "kit/kit_files.h"
#include <libopenmpt/libopenmpt.h>

// libopenmpt's words come from the file's own bytes in places (names); controls are shown as ?.
static std::string printable(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p)
        out += static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F ? '?' : *p;
    return out;
}

static void keep_log_line(const char* message, void* user)
{
    if (message && *message)
        static_cast<std::vector<std::string>*>(user)->push_back(printable(message));
}

bool check_module(const std::vector<unsigned char>& bytes, std::vector<std::string>& warnings, std::string& fault)
{
    int error = 0;
    const char* error_message = nullptr;
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), keep_log_line, &warnings,
                                           openmpt_error_func_ignore, nullptr, &error, &error_message, nullptr);
    const bool loaded = module != nullptr;
    if (!loaded)
        fault = "is not a module libopenmpt plays (" + printable(error_message ? error_message : "unknown format") +
                "); " + kit_file(KitFileId::music).fix;
    openmpt_free_string(error_message);
    if (loaded)
        openmpt_module_destroy(module);
    return loaded;
}
