// A link's fragment is KIND VERSION '.' DATA: 'p' a picture, 'r' a run, version 1, DATA the
// range coder's stream in URL-safe base64. The stream of a picture holds a bit for its form
// (0: its tiles, 1: its text), then the tiles (the three words, the bits a pattern number
// takes, every cell under the model of the cell above it) or the text's size and compressed
// text; a run's holds the program's name, the script's size and compressed script. Both end
// with a 16-bit check of what they hold. The stream's size goes before it, so a link cut short
// is told from one changed, and a reader takes every byte of the stream and no more: a link
// changed or cut anywhere is refused rather than read as something else.
#include "links/link.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "content_check.h"
#include "picture_packing.h"
#include "range_coder.h"
#include "text_compressor.h"
#include "url_base64.h"

namespace links {

namespace {

constexpr char picture_kind = 'p';
constexpr char run_kind = 'r';
constexpr int version = 1;
constexpr int pattern_width_bits = 4;

// The words' bytes and sizes, and each cell's pattern number under the model of the cell before
// it in the file's order (the one above, or the last of the column before).
struct TileModels {
    NumberCoder word_size;
    BitTree word_bytes{8};
    std::vector<BitTree> cells;
    explicit TileModels(int width) : cells(std::size_t{2} << width, BitTree(width)) {}
};

// The model of a cell: by the pattern of the cell above it and whether the one to its left holds one.
std::size_t cell_context(const std::vector<std::uint8_t>& cells, std::size_t at) {
    const std::size_t above = at % picture_rows == 0 ? 0 : cells[at - 1];
    const std::size_t left = at < picture_rows ? 0 : cells[at - picture_rows];
    return above * 2 + (left != 0 ? 1 : 0);
}

void encode_tiles(RangeEncoder& coder, const PackedPicture& picture) {
    int largest = 0;
    for (const std::uint8_t cell : picture.cells) largest = std::max<int>(largest, cell);
    const int width = std::bit_width(static_cast<unsigned>(largest));
    TileModels models(width);
    for (const std::string& word : picture.words) {
        models.word_size.encode(coder, static_cast<std::uint32_t>(word.size()));
        for (const char c : word) models.word_bytes.encode(coder, static_cast<unsigned char>(c));
    }
    coder.encode_direct(static_cast<std::uint32_t>(width), pattern_width_bits);
    if (width == 0) return;
    for (std::size_t at = 0; at < picture.cells.size(); ++at)
        models.cells[cell_context(picture.cells, at)].encode(coder, picture.cells[at]);
}

std::optional<PackedPicture> decode_tiles(RangeDecoder& coder) {
    PackedPicture picture;
    TileModels models(0);
    for (std::string& word : picture.words) {
        const std::uint32_t size = models.word_size.decode(coder);
        if (size > longest_packed_word) return std::nullopt;
        for (std::uint32_t i = 0; i < size; ++i) word.push_back(static_cast<char>(models.word_bytes.decode(coder)));
    }
    const auto width = static_cast<int>(coder.decode_direct(pattern_width_bits));
    if (width > 8) return std::nullopt;
    if (width == 0) return picture;
    models.cells.assign(std::size_t{2} << width, BitTree(width));
    for (std::size_t at = 0; at < picture.cells.size(); ++at)
        picture.cells[at] = static_cast<std::uint8_t>(models.cells[cell_context(picture.cells, at)].decode(coder));
    return picture;
}

bool is_program_name(std::string_view name) {
    if (name.empty() || name.size() > longest_program_name) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

template <class Result>
Result failed(LinkFault fault, std::string_view more = {}) {
    Result result;
    result.fault = fault;
    result.sentence = std::string(sentence_of(fault));
    if (!more.empty()) result.sentence += std::string(" ") + std::string(more);
    return result;
}

// The stream of a link of `kind`, or the fault that keeps it from being read.
struct Stream {
    LinkFault fault = LinkFault::none;
    std::string bytes;
};

// The stream's size, seven bits a byte, lowest first, the last byte's top bit clear: what tells a
// link cut short from one changed.
std::string size_mark(std::size_t size) {
    std::string mark;
    for (; size >= 0x80; size >>= 7) mark.push_back(static_cast<char>(0x80 | (size & 0x7F)));
    mark.push_back(static_cast<char>(size));
    return mark;
}

Stream stream_of(std::string_view link, char kind) {
    if (link.size() > largest_link) return {LinkFault::too_long, {}};
    if (const std::size_t hash = link.find('#'); hash != std::string_view::npos) link.remove_prefix(hash + 1);
    if (link.size() < 3 || (link[0] != picture_kind && link[0] != run_kind)) return {LinkFault::not_a_link, {}};
    const std::size_t dot = link.find('.');
    if (dot == std::string_view::npos || dot < 2) return {LinkFault::not_a_link, {}};
    for (std::size_t i = 1; i < dot; ++i)
        if (link[i] < '0' || link[i] > '9') return {LinkFault::not_a_link, {}};
    if (link.substr(1, dot - 1) != std::to_string(version)) return {LinkFault::unknown_version, {}};
    if (link[0] != kind) return {kind == picture_kind ? LinkFault::not_a_picture : LinkFault::not_a_run, {}};
    const std::string_view data = link.substr(dot + 1);
    if (data.size() % 4 == 1) return {LinkFault::cut_short, {}};  // no bytes give that length: a cut one
    auto bytes = bytes_of_url_base64(data);
    if (!bytes) return {LinkFault::damaged, {}};
    std::size_t size = 0;
    std::size_t at = 0;
    for (int shift = 0;; shift += 7, ++at) {
        if (at == bytes->size()) return {LinkFault::cut_short, {}};
        if (shift > 21) return {LinkFault::damaged, {}};
        const auto byte = static_cast<unsigned char>((*bytes)[at]);
        size |= std::size_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80u) == 0) break;
    }
    bytes->erase(0, at + 1);
    if (bytes->size() < size) return {LinkFault::cut_short, {}};
    if (bytes->size() > size) return {LinkFault::damaged, {}};
    return {LinkFault::none, std::move(*bytes)};
}

// The fault of a stream read to its end: longer or shorter than it holds, or a failed check.
// Its size was right, so a stream that reads wrong was changed, not cut.
LinkFault ending_fault(RangeDecoder& coder, std::uint32_t check) {
    const std::uint32_t stored = coder.decode_direct(check_bits);
    if (!coder.took_all() || stored != check) return LinkFault::damaged;
    return LinkFault::none;
}

std::string with_site(std::string_view site, std::string_view page, const std::string& fragment) {
    if (site.empty()) return fragment;
    std::string link(site);
    if (link.back() != '/') link += '/';
    return link + std::string(page) + ".html#" + fragment;
}

std::string fragment_of(char kind, const std::string& stream) {
    return std::string(1, kind) + std::to_string(version) + "." + url_base64(size_mark(stream.size()) + stream);
}

// The fault of a script as a run link carries it, checked by the key-script reader.
std::optional<RunReading> script_fault(std::string_view script, ScriptReader reader) {
    if (script.size() > longest_script) return failed<RunReading>(LinkFault::script_too_long);
    const ScriptSummary summary = reader(script);
    if (summary.fault) return failed<RunReading>(LinkFault::malformed_script, *summary.fault);
    if (summary.writes) return failed<RunReading>(LinkFault::script_writes);
    if (summary.keys > most_keys) return failed<RunReading>(LinkFault::too_many_keys);
    return std::nullopt;
}

template <class From>
LinkMaking making_failed(const From& outcome) {
    LinkMaking making;
    making.fault = outcome.fault;
    making.sentence = outcome.sentence;
    return making;
}

}  // namespace

std::string_view sentence_of(LinkFault fault) {
    switch (fault) {
        case LinkFault::none: return "";
        case LinkFault::not_a_link: return "This is not a picture link or a run link of this site.";
        case LinkFault::too_long: return "The link is longer than any link of this site can be.";
        case LinkFault::cut_short: return "The link is cut short: copy the whole link and try again.";
        case LinkFault::damaged: return "The link is damaged: it holds something no link of this site holds.";
        case LinkFault::unknown_version: return "The link was made by a newer version of this site, which this one cannot read.";
        case LinkFault::not_a_picture: return "This is a link of a run, not of a picture.";
        case LinkFault::not_a_run: return "This is a link of a picture, not of a run.";
        case LinkFault::picture_too_large: return "The picture of the link is larger than the largest picture (80000 bytes).";
        case LinkFault::script_too_long: return "The run of the link is longer than the longest run a link holds (65536 bytes of keys).";
        case LinkFault::too_many_keys: return "The run of the link presses more keys than a link may (20000).";
        case LinkFault::bad_program: return "The link names no program of this site.";
        case LinkFault::malformed_script: return "The run of the link cannot be read:";
        case LinkFault::script_writes: return "The run of the link would write files ({shot} or {record}), which a shared run may not do.";
    }
    return "";
}

bool is_link(std::string_view text) {
    if (text.starts_with("http://") || text.starts_with("https://")) return true;
    if (text.size() < 4 || text[0] != '#' || text[1] < 'a' || text[1] > 'z') return false;
    std::size_t at = 2;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at > 2 && at < text.size() && text[at] == '.';
}

PictureReading read_picture_link(std::string_view link) {
    Stream stream = stream_of(link, picture_kind);
    if (stream.fault != LinkFault::none) return failed<PictureReading>(stream.fault);
    RangeDecoder coder(stream.bytes);
    PictureReading reading;
    if (coder.decode_direct(1) == 0) {
        const auto tiles = decode_tiles(coder);
        if (!tiles) return failed<PictureReading>(LinkFault::damaged);
        reading.picture = picture_text(*tiles);
    } else {
        const std::uint32_t size = NumberCoder().decode(coder);
        if (size > largest_picture) return failed<PictureReading>(LinkFault::picture_too_large);
        auto text = expand_text(coder, size);
        if (!text) return failed<PictureReading>(LinkFault::damaged);
        reading.picture = std::move(*text);
    }
    if (const LinkFault fault = ending_fault(coder, check_of(reading.picture)); fault != LinkFault::none)
        return failed<PictureReading>(fault);
    return reading;
}

RunReading read_run_link(std::string_view link, ScriptReader reader) {
    Stream stream = stream_of(link, run_kind);
    if (stream.fault != LinkFault::none) return failed<RunReading>(stream.fault);
    RangeDecoder coder(stream.bytes);
    RunReading reading;
    NumberCoder sizes;
    BitTree name_bytes(8);
    const std::uint32_t name_size = sizes.decode(coder);
    if (name_size > longest_program_name) return failed<RunReading>(LinkFault::bad_program);
    for (std::uint32_t i = 0; i < name_size; ++i) reading.program.push_back(static_cast<char>(name_bytes.decode(coder)));
    const std::uint32_t size = sizes.decode(coder);
    if (size > longest_script) return failed<RunReading>(LinkFault::script_too_long);
    auto script = expand_text(coder, size);
    if (!script) return failed<RunReading>(LinkFault::damaged);
    reading.script = std::move(*script);
    if (const LinkFault fault = ending_fault(coder, check_of(reading.program, reading.script)); fault != LinkFault::none)
        return failed<RunReading>(fault);
    if (!is_program_name(reading.program)) return failed<RunReading>(LinkFault::bad_program);
    if (auto fault = script_fault(reading.script, reader)) return std::move(*fault);
    return reading;
}

LinkMaking make_picture_link(std::string_view picture, std::string_view site) {
    if (picture.size() > largest_picture) return making_failed(failed<PictureReading>(LinkFault::picture_too_large));
    RangeEncoder coder;
    if (const auto tiles = packed_picture(picture)) {
        coder.encode_direct(0, 1);
        encode_tiles(coder, *tiles);
    } else {
        coder.encode_direct(1, 1);
        NumberCoder().encode(coder, static_cast<std::uint32_t>(picture.size()));
        compress_text(coder, picture);
    }
    coder.encode_direct(check_of(picture), check_bits);
    LinkMaking making;
    making.link = with_site(site, "tileview", fragment_of(picture_kind, coder.finish()));
    if (making.link.size() > largest_link) return making_failed(failed<PictureReading>(LinkFault::too_long));
    return making;
}

LinkMaking make_run_link(std::string_view program, std::string_view script, std::string_view site, ScriptReader reader) {
    if (!is_program_name(program)) return making_failed(failed<RunReading>(LinkFault::bad_program));
    const std::string keys = without_writing_tokens(script);
    if (auto fault = script_fault(keys, reader)) return making_failed(*fault);
    RangeEncoder coder;
    NumberCoder sizes;
    BitTree name_bytes(8);
    sizes.encode(coder, static_cast<std::uint32_t>(program.size()));
    for (const char c : program) name_bytes.encode(coder, static_cast<unsigned char>(c));
    sizes.encode(coder, static_cast<std::uint32_t>(keys.size()));
    compress_text(coder, keys);
    coder.encode_direct(check_of(program, keys), check_bits);
    LinkMaking making;
    making.link = with_site(site, program, fragment_of(run_kind, coder.finish()));
    if (making.link.size() > largest_link) return making_failed(failed<RunReading>(LinkFault::too_long));
    return making;
}

std::string without_writing_tokens(std::string_view script) {
    std::string kept;
    kept.reserve(script.size());
    std::size_t at = 0;
    while (at < script.size()) {
        const std::size_t open = script.find('{', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = script.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view token = script.substr(open + 1, close - open - 1);
        const std::string_view name = token.substr(0, token.find(' '));
        kept.append(script.substr(at, open - at));
        if (name != "shot" && name != "record") kept.append(script.substr(open, close + 1 - open));
        at = close + 1;
    }
    kept.append(script.substr(at));
    return kept;
}

}  // namespace links
