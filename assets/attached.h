// attached.h -- an archive attached after the end of an executable file: its byte layout, the
// writer the kit uses and the reader the intro uses at start-up. Only use_attached_archive points
// archive_fetch at an attached archive (the intro's own at its start, the capture's --assets); a
// kit's web page gives its archive to web/page_assets.cpp as the base the page's archives build on.
#pragma once
#include "assets/archive.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Layout, all integers little-endian. The payload comes first:
//   entry count (u32), then per entry its size (u32), its name's length (u16) and the name's bytes;
//   then every entry's bytes back to back, scrambled as the built-in archive is.
// The trailer ends the file: payload length (u64), checksum of the payload (u64), the magic (8).
constexpr char attached_magic[8] = {'C', 'P', 'L', 'K', 'I', 'T', '0', '1'};
constexpr std::size_t attached_trailer_bytes = 24;

// Far above any intro's eight assets, far below what a start-up should read.
constexpr std::uint64_t largest_attached_archive = 256u * 1024 * 1024;
constexpr std::uint32_t most_attached_entries = 64;
constexpr std::size_t longest_entry_name = 255;

// FNV-1a, 64 bits: a guard against a cut or altered file, not against a forger.
std::uint64_t attached_checksum(const unsigned char* bytes, std::size_t count);

// One asset to attach, plain: the writer scrambles it.
struct AttachedAsset {
    std::string name;
    std::vector<unsigned char> bytes;
};

// The payload and trailer for these assets, to append to an engine's file.
std::vector<unsigned char> attached_archive_bytes(const std::vector<AttachedAsset>& assets);

// A parsed archive: the directory archive_fetch_from walks (ended by the terminator) over data.
// Its names and data live as long as the record and must not move while it is used.
struct AttachedArchive {
    std::vector<std::string> names;
    std::vector<ArchiveEntry> directory;
    std::vector<unsigned char> data;   // the payload; the entries' bytes start at data_offset
    std::size_t data_offset = 0;
};

// Null when the payload is whole and its directory covers its data exactly, filling archive;
// else what is wrong, as a phrase for a message ("an entry's name is empty").
const char* parse_attached_payload(std::vector<unsigned char> payload, AttachedArchive& archive);

// Reads the archive attached to the file at path. Null with found false when the file ends without
// the magic (nothing attached); null with found true and archive filled when it is whole; else what
// is wrong ("the checksum does not match: the file was cut or altered").
const char* read_attached_archive(const char* path, AttachedArchive& archive, bool& found);

// The same for an archive file that is nothing but payload and trailer (the one a kit's web page
// fetches): null with archive filled when it is whole, else what is wrong.
const char* parse_attached_file(std::vector<unsigned char> file, AttachedArchive& archive);

// Where the engine's own bytes end: the file's size less any attached archive (a kit writes a new
// archive onto a copy of an engine that may carry one already). Null on success, else the fault;
// an attached archive is checked as the intro checks its own, checksum and directory.
const char* engine_length(const char* path, std::uint64_t& length);

// Makes archive_fetch walk a parsed archive from now on; it must live and stay in place while used.
void use_attached_archive(AttachedArchive& archive);

// The intro's start: when the executable at path carries an archive, archive_fetch uses it from now
// on (names it does not hold still fall back to disk). 0 with a one-line reason written to reason
// when it is damaged; 1 otherwise, also when nothing is attached or the file cannot be read.
int attach_archive_from_file(const char* path, std::string& reason);
