// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qirvan {

// What the user taught, and the file it is kept in, shared by every program of the user
// that suggests words: each change is made on the file as it is at that moment, under a
// lock, so that two programs changing it at once lose nothing; refresh() brings in what
// the others did.
//
// A file that is not of its kind, or one over maxBytes, is set aside (renamed, never
// deleted) before the first change replaces it. A change that cannot be written is still
// kept for this run, and written with the next change that can be.
//
// `Data` parses and serializes itself: `static Data parse(std::string_view)` (whatever
// it can read) and `std::string serialize(std::size_t maxBytes) const`.
template <class Data> class LearnedFile {
  public:
    static constexpr std::size_t maxBytes = 4 * 1024 * 1024;
    using Change = std::function<void(Data &)>;

    // "" for the path keeps the data for this run only. `isOfItsKind`: whether bytes
    // that are not empty are such a file; `what` names it in the error output.
    LearnedFile(std::string path, bool (*isOfItsKind)(std::string_view), std::string what, WriteCalls calls = {})
        : file_(path, path + ".lock", maxBytes, std::move(what), std::move(calls)), isOfItsKind_(isOfItsKind)
    {
        refresh();
    }

    const Data &data() const { return data_; }
    const std::string &path() const { return file_.path(); }
    // Goes up with every change of data(), here or read from the disk.
    std::uint64_t version() const { return version_; }

    // Re-reads the file when another program has changed it; a stat when none did.
    // True when it was re-read.
    bool refresh()
    {
        const auto read = file_.readIfChanged();
        if (!read)
            return false;
        // A file that cannot be used reads as nothing; it is set aside at the next change.
        const bool usable = read->status == FileRead::Status::Open && isOurs(read->bytes);
        data_ = withUnsaved(usable ? Data::parse(read->bytes) : Data{});
        ++version_;
        return true;
    }

    // Makes the change and writes the file. Returns why it could not be written, in
    // French; nothing when it was.
    std::optional<std::string> make(Change change)
    {
        ++version_;
        if (file_.path().empty()) {
            change(data_);
            return std::nullopt;
        }
        // The change is made on the file as it is now, with every other program's.
        std::optional<Data> made;
        const auto error = file_.update([&](std::string_view now) -> std::optional<std::string> {
            if (!isOurs(now))
                return std::nullopt;
            made = withUnsaved(Data::parse(now));
            change(*made);
            return made->serialize(maxBytes);
        });
        if (made)
            data_ = std::move(*made);
        else
            change(data_);
        if (error) {
            remember(std::move(change));
            return error;
        }
        unsaved_.clear();
        return std::nullopt;
    }

    // A change kept in memory now and written by saveUnsaved(), for a front end that puts
    // the word in before it touches the disk.
    void makeLater(Change change)
    {
        ++version_;
        change(data_);
        if (!file_.path().empty())
            remember(std::move(change));
    }

    // Writes the changes not yet on the disk (kept for later, or refused before): when a
    // context closes, or the program ends. Returns why they could not be written.
    std::optional<std::string> saveUnsaved()
    {
        if (unsaved_.empty())
            return std::nullopt;
        // The last change made again on the file as it is now brings every earlier one with it.
        Change last = std::move(unsaved_.back());
        unsaved_.pop_back();
        return make(std::move(last));
    }
    bool hasUnsaved() const { return !unsaved_.empty(); }

  private:
    // So many changes wait for a disk that has room again; the oldest go first.
    static constexpr std::size_t maxUnsaved = 1000;

    bool isOurs(std::string_view bytes) const { return bytes.empty() || isOfItsKind_(bytes); }

    Data withUnsaved(Data data) const
    {
        for (const Change &change : unsaved_)
            change(data);
        return data;
    }

    void remember(Change change)
    {
        unsaved_.push_back(std::move(change));
        if (unsaved_.size() > maxUnsaved)
            unsaved_.erase(unsaved_.begin());
    }

    SharedFile file_;
    bool (*isOfItsKind_)(std::string_view);
    Data data_;
    std::vector<Change> unsaved_; // made in this run, not yet on the disk
    std::uint64_t version_ = 0;
};

} // namespace qirvan
