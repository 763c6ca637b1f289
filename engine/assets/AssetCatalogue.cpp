/*
 * Turns key lookups into downloads and reference-counted loads of catalogue entries. Initialize
 * must succeed first: it fetches, optionally verifies and parses the catalogue, and Install builds
 * the tables that the other calls index into. Disk and network work runs in RunAsync closures over
 * copies and shared pointers; the Then continuations write results back into the tables after
 * checking that the catalogue still exists. Loads wait in slots addressed by index and generation,
 * and entries with equal content share one remembered file stamp. A load keeps its bytes
 * referenced until Release.
 */
#include "engine/assets/AssetCatalogue.h"

#include <algorithm>

#include "engine/assets/CatalogueJson.h"
#include "engine/assets/CatalogueSignature.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

constexpr std::string_view kCacheFolder = "AssetCache";

// Stands in for the entry list before initialization; being static, it can be returned by
// reference.
const std::vector<AssetEntry>& NoEntries() {
    static const std::vector<AssetEntry> none;
    return none;
}

std::string DescribeKeys(const std::vector<std::string>& keys, MergeMode mode) {
    std::string text;
    for (const auto& key : keys) text += (text.empty() ? "" : ", ") + key;
    return fmt::format("[{}] ({})", text, mode == MergeMode::Union ? "union" : "intersection");
}

// True when the bytes are what the entry says; otherwise `error` says how they differ.
bool MatchesEntry(const AssetEntry& entry, std::string_view bytes, std::string& error) {
    const std::string hash = Sha256Hex(bytes);
    if (static_cast<int64_t>(bytes.size()) == entry.size && hash == entry.sha256) return true;
    error = fmt::format(
        "it does not match the catalogue: expected {} bytes with SHA-256 {}, got {} bytes "
        "with SHA-256 {}",
        entry.size, entry.sha256, bytes.size(), hash);
    return false;
}

// What a worker found out about cached files: a stamp per item, none when invalid.
struct CheckOutcome {
    std::vector<std::optional<FileStamp>> stamps;
    int64_t missingBytes = 0;
    std::string error;
    TransferFailure failure = TransferFailure::None;
};

}  // namespace

// What one read brings back from the worker. A non-empty error means the read failed, while
// cacheWarning may come with good bytes.
struct AssetCatalogue::ReadOutcome {
    std::string bytes;
    std::string error;
    std::optional<FileStamp> cacheStamp;  // the cache copy that was read or written
    std::string cacheWarning;             // a remote file that loaded but was not cached
};

AssetCatalogue::AssetCatalogue(World& w) : world(w) {}

AssetCatalogue::~AssetCatalogue() {
    // Running downloads share this flag and the source, so both can be told to stop while the
    // workers still hold them. Continuations that arrive later find alive expired.
    cancelled->store(true);
    if (source) source->Shutdown();
}

const std::vector<AssetEntry>& AssetCatalogue::Entries() const {
    return entries ? *entries : NoEntries();
}

std::optional<AssetCache> AssetCatalogue::ResolveCache() const {
    // The member is empty until Install, so before that the folder is looked up through the data
    // service. This lets ClearCache and CachedBytes work without initialization.
    if (cache) return cache;
    DataFolder* data = world.services.data;
    if (!data) return std::nullopt;
    auto folder = data->PathOf(kCacheFolder);
    if (!folder) return std::nullopt;
    return AssetCache(*folder);
}

// ---------------------------------------------------------------- initialization

Task<bool> AssetCatalogue::Initialize(std::shared_ptr<AssetSource> src, std::string catalogueFile,
                                      std::optional<std::string> publicKeyPem) {
    auto fail = [this](std::string_view why) {
        LogError("AssetCatalogue: {}", why);
        // A mistaken second call is logged and returns false, but does not overwrite the state of
        // the run in progress or of the finished one.
        if (!initialized && !initializing) {
            initializeError = "AssetCatalogue: " + std::string(why);
            initializeFailure = TransferFailure::Other;
        }
        return CompletedTask(false);
    };
    if (initializing) return fail("Initialize called while the catalogue is initializing");
    if (initialized) return fail("Initialize called on a catalogue that is already initialized");
    if (!src) return fail("Initialize needs a source");
    auto resolved = ResolveCache();
    if (!resolved || !world.services.data->CreateFolder(kCacheFolder))
        return fail("no data folder for the download cache");

    initializing = true;
    initializeError.clear();
    initializeFailure = TransferFailure::None;
    source = src;  // so that going away can stop its transfers
    struct Outcome {
        CatalogueParse parse;
        TransferFailure failure = TransferFailure::None;
    };
    using Parsed = std::shared_ptr<Outcome>;
    TaskSource<bool> done;
    world
        .RunAsync<Parsed>([src, catalogueFile, key = std::move(publicKeyPem)] {
            auto out = std::make_shared<Outcome>();
            FetchResult fetched = src->Fetch(catalogueFile, {});
            if (!fetched.Ok()) {
                out->parse.error = fmt::format("cannot read {}: {}", catalogueFile, fetched.error);
                out->failure = fetched.failure;
                return out;
            }
            // The signature is checked over the raw bytes before they are parsed, so a refused
            // catalogue never reaches the parser. Without a key this step is skipped.
            if (key) {
                const std::string sigFile = SignatureFileFor(catalogueFile);
                FetchResult signature = src->Fetch(sigFile, {});
                std::string why;
                if (!signature.Ok())
                    why = fmt::format("its signature cannot be read: {}", signature.error);
                else if (!VerifyCatalogue(fetched.bytes, signature.bytes, *key, why))
                    why = fmt::format("{} ({})", why, sigFile);
                if (!why.empty()) {
                    out->parse.error = fmt::format("{} from {} is refused: {}", catalogueFile,
                                                   src->Describe(), why);
                    // A signature that could not be fetched keeps its transfer failure, while one
                    // that was fetched but refused counts as a mismatch.
                    out->failure = signature.Ok() ? TransferFailure::Mismatch : signature.failure;
                    return out;
                }
            }
            out->parse = ParseCatalogue(fetched.bytes, catalogueFile);
            if (!out->parse.contents) out->failure = TransferFailure::Mismatch;
            return out;
        })
        .Then([this, life = std::weak_ptr(alive), done, src, cache = *resolved](const Parsed& out) {
            // This test must come before any member is used, since the catalogue may be destroyed
            // by now. The task is still completed, so its waiters are not left hanging.
            if (life.expired()) return done.SetResult(false);
            // Cleared for both outcomes, so a failed Initialize can be called again.
            initializing = false;
            const CatalogueParse& parsed = out->parse;
            for (const auto& warning : parsed.warnings) LogWarning("AssetCatalogue: {}", warning);
            if (!parsed.contents) {
                initializeError = "AssetCatalogue: " + parsed.error;
                initializeFailure = out->failure;
                LogError(initializeError);
                return done.SetResult(false);
            }
            // Installed before the result is set, so whoever waits on the task finds a catalogue
            // ready for use.
            Install(std::move(*out->parse.contents), cache, src);
            done.SetResult(true);
        });
    return done.GetTask();
}

void AssetCatalogue::Install(CatalogueContents contents, AssetCache c,
                             std::shared_ptr<AssetSource> src) {
    version = std::move(contents.version);
    // Indices are added in rising order, so each key's list is already sorted; the intersection in
    // Match keeps that order.
    entriesByKey.clear();
    for (size_t i = 0; i < contents.entries.size(); ++i)
        for (const auto& key : contents.entries[i].keys)
            entriesByKey[key].push_back(static_cast<int32_t>(i));
    residents.assign(contents.entries.size(), Resident{});
    // Gives each distinct hash a small number. Hashes A, B, A produce fileOf 0, 1, 0 and two
    // stamps. The views point into contents.entries, so the map is filled and used before those
    // strings change hands.
    std::unordered_map<std::string_view, int32_t> fileByHash;
    fileOf.clear();
    for (const auto& e : contents.entries)
        fileOf.push_back(
            fileByHash.emplace(e.sha256, static_cast<int32_t>(fileByHash.size())).first->second);
    fileStamps.assign(fileByHash.size(), std::nullopt);
    // The list is shared and const, so a worker can hold it and read entries without a lock, even
    // after the catalogue is gone.
    entries = std::make_shared<const std::vector<AssetEntry>>(std::move(contents.entries));
    source = std::move(src);
    cache = std::move(c);
    initialized = true;
}

// Returns entry indices in rising order. No keys match nothing, in either mode.
std::vector<int32_t> AssetCatalogue::Match(const std::vector<std::string>& keys,
                                           MergeMode mode) const {
    std::vector<int32_t> out;
    if (keys.empty()) return out;
    if (mode == MergeMode::Union) {
        for (const auto& key : keys) {
            auto it = entriesByKey.find(key);
            if (it != entriesByKey.end())
                out.insert(out.end(), it->second.begin(), it->second.end());
        }
        // An entry that carries several of the keys was added once for each. Lists 0, 2 and 1, 2
        // become 0, 1, 2.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    // Walk the shortest list and keep what carries every other key.
    const std::vector<int32_t>* shortest = nullptr;
    for (const auto& key : keys) {
        auto it = entriesByKey.find(key);
        // A key that no entry carries makes the whole intersection empty.
        if (it == entriesByKey.end()) return out;
        if (!shortest || it->second.size() < shortest->size()) shortest = &it->second;
    }
    for (int32_t i : *shortest) {
        const AssetEntry& e = (*entries)[static_cast<size_t>(i)];
        if (std::all_of(keys.begin(), keys.end(), [&](const auto& k) { return e.HasKey(k); }))
            out.push_back(i);
    }
    return out;
}

// Reduces matching entries to distinct files, so content shared by two entries is counted and
// downloaded once. The three vectors run in parallel, and files points into the entry list, which
// the caller must keep alive.
AssetCatalogue::FileSelection AssetCatalogue::SelectFiles(const std::vector<std::string>& keys,
                                                          MergeMode mode) const {
    FileSelection out;
    std::vector<bool> seen(fileStamps.size());
    for (int32_t i : Match(keys, mode)) {
        const auto id = static_cast<size_t>(fileOf[static_cast<size_t>(i)]);
        if (seen[id]) continue;
        seen[id] = true;
        out.ids.push_back(static_cast<int32_t>(id));
        out.files.push_back(&(*entries)[static_cast<size_t>(i)]);
        out.known.push_back(fileStamps[id]);
    }
    return out;
}

void AssetCatalogue::Remember(const std::vector<int32_t>& ids,
                              const std::vector<std::optional<FileStamp>>& stamps) {
    // Both vectors have the same order and length. An empty stamp is stored too, which forgets a
    // file that is no longer valid.
    for (size_t k = 0; k < ids.size(); ++k) fileStamps[static_cast<size_t>(ids[k])] = stamps[k];
}

// ---------------------------------------------------------------- sizes and downloads

Task<DownloadSize> AssetCatalogue::GetDownloadSize(const std::vector<std::string>& keys,
                                                   MergeMode mode) {
    if (!initialized) {
        DownloadSize failed{0, "AssetCatalogue: not initialized"};
        LogError(failed.error);
        return CompletedTask(failed);
    }
    auto selection = SelectFiles(keys, mode);
    using Checked = std::shared_ptr<CheckOutcome>;
    TaskSource<DownloadSize> done;
    // `list` keeps the entries that `files` points into alive on the worker.
    world
        .RunAsync<Checked>(
            [list = entries, files = selection.files, known = selection.known, c = *cache] {
                auto out = std::make_shared<CheckOutcome>();
                out->stamps = c.CheckMany(files, known);
                // A missing file counts with its full size, whatever a partial download already
                // holds. Missing files of 300 and 500 bytes give 800.
                for (size_t k = 0; k < files.size(); ++k)
                    if (!out->stamps[k]) out->missingBytes += files[k]->size;
                return out;
            })
        .Then([this, life = std::weak_ptr(alive), done, ids = selection.ids](const Checked& out) {
            // The stamps are dropped when the catalogue is gone, but the size is still delivered
            // because done does not depend on it.
            if (!life.expired()) Remember(ids, out->stamps);
            done.SetResult(DownloadSize{out->missingBytes, {}});
        });
    return done.GetTask();
}

DownloadHandle AssetCatalogue::DownloadDependencies(const std::vector<std::string>& keys,
                                                    MergeMode mode) {
    // The handle and both closures share this state, so a download can report its end even if the
    // catalogue goes first.
    auto state = std::make_shared<detail::DownloadState>();
    if (!initialized) {
        state->done = true;
        state->error = "AssetCatalogue: not initialized";
        state->failure = TransferFailure::Other;
        LogError(state->error);
        state->completion.SetResult(false);
        return DownloadHandle(state);
    }
    auto selection = SelectFiles(keys, mode);
    using Checked = std::shared_ptr<CheckOutcome>;
    world
        .RunAsync<Checked>([list = entries, files = selection.files, known = selection.known,
                            c = *cache, src = source, state, cancel = cancelled] {
            auto out = std::make_shared<CheckOutcome>();
            out->stamps = c.CheckMany(files, known);
            std::vector<FileRequest> requests;
            // Requests cover only uncached files, so their numbers differ from those in files.
            // With four files and 0 and 2 cached, missing is 1, 3 and request 1 means file 3.
            std::vector<size_t> missing;  // index into files of each request
            int64_t total = 0;
            for (size_t k = 0; k < files.size(); ++k) {
                if (out->stamps[k]) continue;
                requests.push_back({files[k]->file, c.PartialPathFor(*files[k]), files[k]->size});
                missing.push_back(k);
                total += files[k]->size;
            }
            state->total = total;
            // With everything cached the empty error makes the download a success without asking
            // the source.
            if (requests.empty()) return out;
            // The cache folder may have gone since start-up (a cleared cache).
            std::error_code ec;
            std::filesystem::create_directories(c.Folder(), ec);
            // Runs on this worker thread, as the source takes each finished file.
            auto adopt = [&](size_t i, const std::filesystem::path& file) -> std::string {
                std::string error;
                // The stamp goes straight into the outcome, so files finished before a later
                // failure are remembered and need no second download.
                out->stamps[missing[i]] = c.Adopt(*files[missing[i]], file, error);
                return error;
            };
            // Capped at total, so the reported progress cannot pass 100 percent.
            auto progress = [&](int64_t bytes) { state->downloaded = std::min(bytes, total); };
            auto outcomes = src->FetchFiles(requests, adopt, progress, *cancel);
            // Report the file that failed, not the ones stopped because of it.
            std::optional<size_t> first;
            // A cancelled outcome is only a placeholder until a real failure turns up. For
            // cancelled, mismatch, cancelled, first moves from 0 to 1 and stays there.
            for (size_t i = 0; i < outcomes.size(); ++i) {
                if (outcomes[i].Ok()) continue;
                if (!first || (outcomes[*first].failure == TransferFailure::Cancelled &&
                               outcomes[i].failure != TransferFailure::Cancelled))
                    first = i;
            }
            if (first) {
                const AssetEntry& e = *files[missing[*first]];
                const std::string& error = outcomes[*first].error;
                const std::string name = DescribeEntry(e);
                // Messages from Adopt may already begin with the entry's description, which would
                // otherwise appear twice.
                out->error = error.starts_with(name) ? error : name + ": " + error;
                out->failure = outcomes[*first].failure;
            }
            return out;
        })
        .Then([this, life = std::weak_ptr(alive), ids = selection.ids, state](const Checked& out) {
            if (!life.expired()) Remember(ids, out->stamps);
            state->done = true;
            state->succeeded = out->error.empty();
            if (!state->succeeded) {
                state->error = "AssetCatalogue: download failed: " + out->error;
                state->failure = out->failure;
                LogError(state->error);
            }
            // Completed last, so whoever is woken by it can read the final success, error and
            // failure values.
            state->completion.SetResult(state->succeeded);
        });
    return DownloadHandle(state);
}

// ---------------------------------------------------------------- loads

LoadHandle AssetCatalogue::NewHandle(detail::LoadSlot*& slot) {
    uint32_t index;
    // A reused slot keeps the generation that Release raised, so older handles to the same index
    // do not match it.
    if (!loads->freeSlots.empty()) {
        index = loads->freeSlots.back();
        loads->freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(loads->slots.size());
        loads->slots.emplace_back();
    }
    slot = &loads->slots[index];
    slot->live = true;
    return LoadHandle(loads, index, slot->generation);
}

// Even an immediate failure takes a slot, so the caller gets a handle with a status and an error,
// to be released like any other.
LoadHandle AssetCatalogue::FailedLoad(std::string error) {
    LogError(error);
    detail::LoadSlot* slot = nullptr;
    LoadHandle handle = NewHandle(slot);
    slot->status = LoadStatus::Failed;
    slot->error = std::move(error);
    return handle;
}

LoadHandle AssetCatalogue::LoadAssets(const std::vector<std::string>& keys, MergeMode mode) {
    if (!initialized) return FailedLoad("AssetCatalogue: not initialized");
    auto matches = Match(keys, mode);
    if (matches.empty())
        return FailedLoad("AssetCatalogue: no location found for keys " + DescribeKeys(keys, mode));

    detail::LoadSlot* slot = nullptr;
    LoadHandle handle = NewHandle(slot);
    slot->entries = std::move(matches);
    for (int32_t i : slot->entries) {
        Resident& r = residents[static_cast<size_t>(i)];
        // The reference is taken before the bytes exist, because OnRead throws away the result of
        // a read that nobody refers to.
        ++r.refs;
        if (r.bytes) continue;
        ++slot->pending;
        // Index and generation are stored instead of a pointer, as the slot may be released and
        // reused before the read ends.
        r.waiters.emplace_back(handle.index, handle.generation);
        // Loads of the same entry share one read. One that is released and requested again
        // meanwhile joins the read still running.
        if (!r.reading) StartRead(i);
    }
    // When all bytes are already in memory, the load is complete before the handle is returned.
    if (slot->pending == 0) Finish(*slot);
    return handle;
}

void AssetCatalogue::StartRead(int32_t index) {
    residents[static_cast<size_t>(index)].reading = true;
    using Read = std::shared_ptr<ReadOutcome>;
    // Copied here because the worker must not read fileStamps while continuations change it.
    const auto known = fileStamps[static_cast<size_t>(fileOf[static_cast<size_t>(index)])];
    world
        .RunAsync<Read>([list = entries, index, c = *cache, src = source, known] {
            const AssetEntry& e = (*list)[static_cast<size_t>(index)];
            auto out = std::make_shared<ReadOutcome>();
            // A valid cached copy spares the fetch; a missing or damaged one falls through to the
            // source.
            if (auto copy = c.Read(e, known)) {
                out->bytes = std::move(copy->bytes);
                out->cacheStamp = copy->stamp;
                return out;
            }
            FetchResult fetched = src->Fetch(e.file, {});
            if (!fetched.Ok()) {
                out->error = std::move(fetched.error);
                return out;
            }
            if (!MatchesEntry(e, fetched.bytes, out->error)) return out;
            // Files of a local source are not copied into the cache. A failed Store leaves only a
            // warning, since the bytes have already been checked and can be used.
            if (!src->IsLocal()) out->cacheStamp = c.Store(e, fetched.bytes, out->cacheWarning);
            // Moved only after Store, which reads the same bytes through a view.
            out->bytes = std::move(fetched.bytes);
            return out;
        })
        .Then([this, life = std::weak_ptr(alive), index](const Read& out) {
            if (!life.expired()) OnRead(index, *out);
        });
}

void AssetCatalogue::OnRead(int32_t index, ReadOutcome& outcome) {
    const AssetEntry& entry = (*entries)[static_cast<size_t>(index)];
    // Kept even when every waiting load was released, so the next check can skip the hash.
    if (outcome.cacheStamp)
        fileStamps[static_cast<size_t>(fileOf[static_cast<size_t>(index)])] = outcome.cacheStamp;
    if (!outcome.cacheWarning.empty())
        LogWarning("AssetCatalogue: loaded but not cached: {}", outcome.cacheWarning);
    Resident& r = residents[static_cast<size_t>(index)];
    r.reading = false;
    // Loads released while the read ran hold no reference any more.
    if (outcome.error.empty() && r.refs > 0)
        r.bytes = std::make_shared<const std::string>(std::move(outcome.bytes));
    auto waiters = std::move(r.waiters);
    r.waiters.clear();
    for (auto [slotIndex, generation] : waiters) {
        auto& slot = loads->slots[slotIndex];
        // The load was released while the read ran, and its slot may now belong to another one.
        if (!slot.live || slot.generation != generation) continue;
        // The first error is kept; later ones for the same load are dropped.
        if (!outcome.error.empty() && slot.error.empty())
            slot.error = fmt::format("AssetCatalogue: cannot load {}: {}", DescribeEntry(entry),
                                     outcome.error);
        // Failed reads count down as well, so a load ends only after its last read. Of three
        // entries with one already in memory, pending starts at 2 and the second read finishes it.
        if (--slot.pending == 0) Finish(slot);
    }
}

// Called once pending is zero. One failed entry fails the whole load, and no partial result is
// given out.
void AssetCatalogue::Finish(detail::LoadSlot& slot) {
    if (!slot.error.empty()) {
        slot.status = LoadStatus::Failed;
        LogError(slot.error);
        // A failed load holds nothing; its handle stays valid until it is released.
        DropReferences(slot.entries);
        return;
    }
    slot.status = LoadStatus::Succeeded;
    slot.result.reserve(slot.entries.size());
    for (int32_t i : slot.entries) {
        const AssetEntry& e = (*entries)[static_cast<size_t>(i)];
        // The result shares the resident bytes and does not copy them.
        slot.result.push_back(
            {e.name, e.keys, e.type, e.file, residents[static_cast<size_t>(i)].bytes});
    }
}

// Emptying the list makes a second call harmless: Release after a failed load finds no references
// left to drop.
void AssetCatalogue::DropReferences(std::vector<int32_t>& list) {
    for (int32_t i : list) {
        Resident& r = residents[static_cast<size_t>(i)];
        // Gives up the catalogue's own share; the memory lives on while someone else still holds
        // the pointer.
        if (--r.refs == 0) r.bytes.reset();
    }
    list.clear();
}

detail::LoadSlot* AssetCatalogue::SlotOf(const LoadHandle& handle) {
    // A handle from another catalogue could have an index that is valid here too, so the table is
    // compared first.
    if (handle.table.lock() != loads || !handle.IsValid()) return nullptr;
    return &loads->slots[handle.index];
}

void AssetCatalogue::Release(const LoadHandle& handle) {
    detail::LoadSlot* slot = SlotOf(handle);
    if (!slot) {
        LogWarning(
            "AssetCatalogue: Release of a load handle that is not valid (already released?)");
        return;
    }
    // Reads still running for it notice the new generation and skip it.
    DropReferences(slot->entries);
    // Saved before the slot is reset, which would lose it. Going from 4 to 5 invalidates all
    // copies of the handle and the waiters stored with 4.
    const uint32_t generation = slot->generation + 1;
    *slot = detail::LoadSlot{};
    slot->generation = generation;
    loads->freeSlots.push_back(handle.index);
}

int AssetCatalogue::LoadedEntryCount() const {
    // Counts entries, not files, so two loaded entries with the same content count as two.
    return static_cast<int>(std::count_if(residents.begin(), residents.end(),
                                          [](const Resident& r) { return r.bytes != nullptr; }));
}

// ---------------------------------------------------------------- cache

bool AssetCatalogue::ClearCache() {
    // Stamps are forgotten even if deleting fails, so whatever remains is hashed again before use.
    // Bytes already loaded stay in memory.
    std::fill(fileStamps.begin(), fileStamps.end(), std::nullopt);
    auto c = ResolveCache();
    if (!c) {
        LogError("AssetCatalogue: no data folder for the download cache");
        return false;
    }
    if (c->Clear()) return true;
    LogError("AssetCatalogue: could not delete every file of {}", c->Folder().string());
    return false;
}

int64_t AssetCatalogue::CachedBytes() const {
    auto c = ResolveCache();
    return c ? c->Bytes() : 0;
}

}  // namespace engine
