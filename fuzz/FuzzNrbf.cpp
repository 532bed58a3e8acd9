#include "FuzzNrbf.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "engine/nrbf/DocumentWriter.h"
#include "engine/nrbf/NrbfError.h"
#include "engine/nrbf/Reader.h"
#include "state/DirectStateReader.h"
#include "state/SaveCodec.h"

namespace qv {
namespace {

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "fuzz_nrbf: %s\n", what);
    std::abort();
}

std::vector<std::uint8_t> Rewrite(const nrbf::Document& doc) {
    nrbf::ByteBuffer out;
    nrbf::WriteDocument(doc, out);
    return {out.Bytes().begin(), out.Bytes().end()};
}

// Whatever the reader accepts, the writer must write, and the written stream must read back
// to a model that writes the same bytes again. Errors past the first read are findings, so
// they are not caught here.
void CheckDocument(std::span<const std::uint8_t> bytes) {
    std::optional<nrbf::Document> doc;
    try {
        doc = nrbf::ReadDocument(bytes);
    } catch (const nrbf::NrbfError&) {
        return;
    }
    std::vector<std::uint8_t> once = Rewrite(*doc);
    if (Rewrite(nrbf::ReadDocument(once)) != once)
        Finding("a rewritten stream does not rewrite the same");
}

// The direct reader answers only where the general way reads the same record; the general
// way refusing what the direct reader took is a finding (the exception is not caught).
void CheckDirectReader(std::span<const std::uint8_t> bytes) {
    std::optional<GameStateData> direct = ReadGameStateDirectly(bytes);
    if (!direct) return;
    SaveRecord general = DecodeSaveFromDocument(bytes);
    const auto* state = std::get_if<GameStateData>(&general);
    if (!state || EncodeSave(*state) != EncodeSave(*direct) ||
        state->UndoSnapshotsLeftOut != direct->UndoSnapshotsLeftOut)
        Finding("the direct reader and the general way read different records");
}

void CheckRecord(std::span<const std::uint8_t> bytes) {
    std::optional<SaveRecord> record;
    try {
        record = DecodeSave(bytes);
    } catch (const SaveReadError&) {
        return;
    }
    std::vector<std::uint8_t> once = EncodeSave(*record);
    if (EncodeSave(DecodeSave(once)) != once)
        Finding("a re-encoded record does not encode the same");
}

}  // namespace

int FuzzNrbfInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    CheckDocument(bytes);
    CheckRecord(bytes);
    CheckDirectReader(bytes);
    return 0;
}

}  // namespace qv
