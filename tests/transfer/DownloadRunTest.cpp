// Files into a real folder from a real local server through the run loop: what lands under the
// name, what an existing file or link there becomes, retries by the server's word and the clock,
// and what the caller's requests to stop do to the files in progress and those not begun.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/DownloadServer.h"
#include "support/FakeDialup.h"
#include "support/TempEnvironment.h"
#include "transfer/DownloadRun.h"
#include "transfer/PartFile.h"
#include "transfer/RetryPolicy.h"

namespace fs = std::filesystem;
using gw::transfer::FileOutcome;
using gw::transfer::FileStatus;
using gw::transfer::RunEvents;
using gw::transfer::RunOptions;
using gw::transfer::RunRequest;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Folder() {
    const std::string folder = gw::test::TestRoot() + "/dest/";
    fs::create_directories(folder);
    return folder;
}

int PartFilesLeft(const std::string& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().rfind(gw::transfer::kPartPrefix, 0) == 0;
    return count;
}

std::vector<FileStatus> DownloadAll(const std::vector<std::string>& addresses,
                                    const std::string& folder, const RunOptions& options = {},
                                    const RunEvents& events = {}) {
    gw::platform::TransferEngine engine;
    return gw::transfer::DownloadAll(engine, addresses, folder, options, events);
}

FileStatus Download(const std::string& address, const std::string& folder,
                    const RunOptions& options = {}, const RunEvents& events = {}) {
    return DownloadAll({address}, folder, options, events).at(0);
}

enum class Before { Nothing, OldFile, DanglingLink, LinkToOutside };
enum class After { Served, Old, Empty, Absent, StillDangling };

struct Case {
    const char* what;
    std::string path;
    Before before;
    bool emptyAfterFailure;
    FileOutcome outcome;
    After after;
};

class DownloadCase : public testing::TestWithParam<Case> {};

TEST_P(DownloadCase, LeavesTheNameAsTheRulesSay) {
    const Case& c = GetParam();
    gw::test::DownloadServer server;
    gw::test::InstalledFakes fakes;
    const std::string folder = Folder();
    const std::string name = c.path.substr(c.path.rfind('/') + 1);
    const fs::path target = folder + name;
    const fs::path outside = gw::test::TestRoot() + "/outside";
    const std::string old =
        "an older, longer file that stood here first\n" + std::string(400000, 'o');
    switch (c.before) {
        case Before::Nothing:
            break;
        case Before::OldFile:
            WriteAll(target, old);
            break;
        case Before::DanglingLink:
            fs::create_symlink(outside, target);
            break;
        case Before::LinkToOutside:
            WriteAll(outside, old);
            fs::create_symlink(outside, target);
            break;
    }
    RunOptions options;
    options.emptyFileAfterFailedFetch = c.emptyAfterFailure;
    const FileStatus file = Download(server.url(c.path), folder, options);

    EXPECT_EQ(file.result.outcome, c.outcome) << file.result.error;
    EXPECT_EQ(file.result.error.empty(), c.outcome == FileOutcome::Written) << file.result.error;
    switch (c.after) {
        case After::Served:
            EXPECT_FALSE(fs::is_symlink(target));
            EXPECT_EQ(ReadAll(target), gw::test::FileBytes(name));
            break;
        case After::Old:
            EXPECT_EQ(ReadAll(target), old);
            break;
        case After::Empty:
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
            EXPECT_EQ(fs::file_size(target), 0u);
            break;
        case After::Absent:
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
            break;
        case After::StillDangling:
            EXPECT_TRUE(fs::is_symlink(target));
            break;
    }
    if (c.before == Before::LinkToOutside) {
        EXPECT_EQ(ReadAll(outside), old);
    }
    if (c.before == Before::DanglingLink) {
        EXPECT_FALSE(fs::exists(outside));
    }
    EXPECT_EQ(PartFilesLeft(folder), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, DownloadCase,
    testing::Values(Case{"clean", "/files/clean.bin", Before::Nothing, true, FileOutcome::Written,
                         After::Served},
                    Case{"replaces a longer file", "/files/a.zip", Before::OldFile, true,
                         FileOutcome::Written, After::Served},
                    Case{"404 leaves an empty file", "/missing/gone.zip", Before::Nothing, true,
                         FileOutcome::FetchFailed, After::Empty},
                    Case{"404 keeps the old file", "/missing/gone.zip", Before::OldFile, true,
                         FileOutcome::FetchFailed, After::Old},
                    Case{"404 without the empty file", "/missing/gone.zip", Before::Nothing, false,
                         FileOutcome::FetchFailed, After::Absent},
                    Case{"404 never follows a dangling link", "/missing/gone.zip",
                         Before::DanglingLink, true, FileOutcome::FetchFailed,
                         After::StillDangling},
                    Case{"204 keeps the old file", "/status/204/n.zip", Before::OldFile, false,
                         FileOutcome::FetchFailed, After::Old},
                    Case{"205 saves nothing", "/status/205/n.zip", Before::Nothing, false,
                         FileOutcome::FetchFailed, After::Absent},
                    Case{"300 without a place to go saves nothing", "/status/300/n.zip",
                         Before::Nothing, false, FileOutcome::FetchFailed, After::Absent},
                    Case{"a piece where the whole was asked keeps the old file",
                         "/status/206/p.zip", Before::OldFile, true, FileOutcome::FetchFailed,
                         After::Old},
                    Case{"reset mid-body keeps the old file", "/reset/r.zip", Before::OldFile, true,
                         FileOutcome::FetchFailed, After::Old},
                    Case{"reset mid-body leaves no partial file", "/reset/r.zip", Before::Nothing,
                         false, FileOutcome::FetchFailed, After::Absent},
                    Case{"a retry after a reset gives the whole file", "/flaky/f.zip",
                         Before::OldFile, true, FileOutcome::Written, After::Served},
                    Case{"a 503 is tried again", "/busy/b.zip", Before::Nothing, true,
                         FileOutcome::Written, After::Served},
                    Case{"a link at the name is replaced, not written through", "/files/l.zip",
                         Before::LinkToOutside, true, FileOutcome::Written, After::Served},
                    Case{"a dangling link at the name is replaced", "/files/d.zip",
                         Before::DanglingLink, true, FileOutcome::Written, After::Served}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(DownloadAll, AddressesThatCannotBeUsedFailWithTheirReasonAndNothingIsFetched) {
    gw::test::DownloadServer server;
    const std::string folder = Folder();
    struct Unusable {
        std::string address;
        FileOutcome outcome;
    };
    // libcurl refuses an address longer than 8 MB before any request.
    const std::string tooLong = server.url("/files/") + std::string(9 << 20, 'a') + ".zip";
    for (const Unusable& u :
         {Unusable{server.url("/files/"), FileOutcome::WriteFailed},
          Unusable{server.url("/files/.."), FileOutcome::WriteFailed},
          Unusable{server.url("/files/."), FileOutcome::WriteFailed},
          Unusable{server.url("/files/a") + std::string(1, '\0') + "b.zip",
                   FileOutcome::WriteFailed},
          Unusable{tooLong.substr(0, tooLong.size() - 300) + "/a.zip", FileOutcome::FetchFailed}}) {
        const auto files = DownloadAll({u.address, server.url("/files/after.zip")}, folder);
        EXPECT_EQ(files[0].result.outcome, u.outcome) << u.address.substr(0, 60);
        EXPECT_NE(files[0].result.error, "");
        EXPECT_EQ(files[1].result.outcome, FileOutcome::Written);
    }
    EXPECT_EQ(server.hits("/files/a"), 0);
    EXPECT_EQ(PartFilesLeft(folder), 0);
}

TEST(DownloadAll, AReplacedFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask) {
    gw::test::DownloadServer server;
    const std::string folder = Folder();
    WriteAll(folder + "kept.zip", "old");
    fs::permissions(folder + "kept.zip", fs::perms(0640));
    const mode_t previous = ::umask(022);
    DownloadAll({server.url("/files/kept.zip"), server.url("/files/new.zip")}, folder);
    ::umask(previous);
    EXPECT_EQ(fs::status(folder + "kept.zip").permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status(folder + "new.zip").permissions(), fs::perms(0644));
    EXPECT_EQ(ReadAll(folder + "kept.zip"), gw::test::FileBytes("kept.zip"));
}

struct RetryCase {
    const char* path;
    FileOutcome outcome;
    int tries;
    std::chrono::milliseconds paused;
};

class Retries : public testing::TestWithParam<RetryCase> {};

TEST_P(Retries, FollowTheKindOfFailureAndRetryAfterAndTheirPausesLetTheWindowRun) {
    const RetryCase& c = GetParam();
    gw::test::DownloadServer server;
    gw::test::InstalledFakes fakes;
    int turns = 0;
    RunEvents events;
    events.request = [&] { return ++turns, RunRequest::Continue; };
    const FileStatus file = Download(server.url(c.path), Folder(), {}, events);
    EXPECT_EQ(file.result.outcome, c.outcome) << file.result.error;
    EXPECT_EQ(server.hits(c.path), c.tries);
    EXPECT_EQ(fakes.clock.slept, c.paused);
    // A pause hands control back at least every 20 ms of the wizard's clock.
    EXPECT_GE(turns, 50 * c.paused.count() / 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, Retries,
    testing::Values(
        RetryCase{"/flaky/w.zip", FileOutcome::Written, 2, std::chrono::seconds(1)},
        RetryCase{"/reset/x.zip", FileOutcome::FetchFailed, 3, std::chrono::seconds(3)},
        RetryCase{"/missing/y.zip", FileOutcome::FetchFailed, 1, {}},
        RetryCase{"/busy/b.zip", FileOutcome::Written, 2, {}},
        RetryCase{"/later/l.zip", FileOutcome::Written, 2, std::chrono::seconds(30)},
        RetryCase{"/retry-after/soon/s.zip", FileOutcome::Written, 2, std::chrono::seconds(1)},
        RetryCase{"/retry-after/-5/m.zip", FileOutcome::Written, 2, std::chrono::seconds(1)}));

TEST(DownloadAll, FilesWaitingForARetryCountAgainstTheJobsAndHoldNoFile) {
    gw::test::DownloadServer server;
    gw::test::InstalledFakes fakes;
    const std::string folder = Folder();
    std::vector<std::string> addresses;
    for (int i = 0; i < 8; ++i)
        addresses.push_back(server.url("/later/" + std::to_string(i) + ".zip"));
    RunOptions options;
    options.jobs = 2;
    const std::size_t whole = gw::test::FileBytes("0.zip").size();
    std::size_t mostBusy = 0;
    int mostParts = 0;
    RunEvents events;
    // A file whose bytes are all in goes into place beside the jobs, still holding its file.
    events.progress = [&](const std::vector<FileStatus>& files) {
        std::size_t busy = 0;
        int placing = 0;
        for (const FileStatus& file : files) {
            busy += file.started && !file.finished && file.bytes < whole;
            placing += file.started && !file.finished && file.bytes == whole;
        }
        mostBusy = std::max(mostBusy, busy);
        mostParts = std::max(mostParts, PartFilesLeft(folder) - placing);
    };
    for (const FileStatus& file : DownloadAll(addresses, folder, options, events))
        EXPECT_EQ(file.result.outcome, FileOutcome::Written);
    EXPECT_EQ(mostBusy, 2u);
    EXPECT_LE(mostParts, 2);
}

TEST(DownloadAll, FinishingTheStartedFilesLeavesTheRestUnbegun) {
    gw::test::DownloadServer server;
    const std::string folder = Folder();
    RunEvents events;
    bool stop = false;
    events.request = [&] { return stop ? RunRequest::FinishStarted : RunRequest::Continue; };
    events.progress = [&](const std::vector<FileStatus>& files) { stop = files[0].started; };
    const auto files = DownloadAll(
        {server.url("/slow/a.zip"), server.url("/files/b.zip"), server.url("/files/c.zip")}, folder,
        {}, events);
    EXPECT_EQ(files[0].result.outcome, FileOutcome::Written);
    EXPECT_FALSE(files[1].started);
    EXPECT_FALSE(files[2].started);
    EXPECT_EQ(server.hits("/files/b.zip"), 0);
    EXPECT_TRUE(fs::exists(folder + "a.zip"));
}

TEST(DownloadAll, StoppingWhileARetryWaitsEndsItsTries) {
    gw::test::DownloadServer server;
    for (const RunRequest stop : {RunRequest::FinishStarted, RunRequest::AbortNow}) {
        gw::test::InstalledFakes fakes;
        const std::string folder = Folder();
        RunEvents events;
        bool failedOnce = false;
        events.request = [&] { return failedOnce ? stop : RunRequest::Continue; };
        events.progress = [&](const std::vector<FileStatus>& files) {
            failedOnce = !files[0].result.error.empty();
        };
        RunOptions options;
        options.emptyFileAfterFailedFetch = true;
        const std::string path = stop == RunRequest::AbortNow ? "/reset/a.zip" : "/reset/f.zip";
        const FileStatus file = Download(server.url(path), folder, options, events);
        EXPECT_EQ(file.result.outcome,
                  stop == RunRequest::AbortNow ? FileOutcome::Aborted : FileOutcome::FetchFailed);
        EXPECT_EQ(server.hits(path), 1);
        EXPECT_EQ(PartFilesLeft(folder), 0);
    }
}

TEST(DownloadAll, AbortingEndsEveryFileInProgressAndKeepsWhatStoodThere) {
    gw::test::DownloadServer server;
    const std::string folder = Folder();
    WriteAll(folder + "a.zip", "old");
    RunEvents events;
    int turns = 0;
    events.request = [&] { return ++turns > 20 ? RunRequest::AbortNow : RunRequest::Continue; };
    RunOptions options;
    options.jobs = 2;
    const auto files = DownloadAll({server.url("/trickle/a.zip"), server.url("/trickle/b.zip")},
                                   folder, options, events);
    for (const auto& file : files)
        EXPECT_EQ(file.result.outcome, FileOutcome::Aborted);
    EXPECT_EQ(ReadAll(folder + "a.zip"), "old");
    EXPECT_EQ(PartFilesLeft(folder), 0);
    EXPECT_FALSE(fs::exists(folder + "b.zip"));
}

TEST(DownloadAll, AFolderRemovedDuringTheTransferIsAFailedWrite) {
    gw::test::DownloadServer server;
    const std::string folder = Folder();
    RunEvents events;
    events.progress = [&](const std::vector<FileStatus>& files) {
        if (files[0].bytes > 0)
            fs::remove_all(folder);
    };
    const FileStatus file = Download(server.url("/slow/s.zip"), folder, {}, events);
    EXPECT_EQ(file.result.outcome, FileOutcome::WriteFailed) << file.result.error;
    EXPECT_FALSE(fs::exists(folder));
}

TEST(DownloadAll, EachHopCarriesTheRefererABrowserWouldSend) {
    gw::test::DownloadServer site;
    gw::test::DownloadServer other;
    const std::string otherPort = std::to_string(other.port());
    struct Case {
        std::string page;
        std::string address;
        gw::test::DownloadServer* heardBy;
        std::string path;
        std::string referer;
    };
    const Case cases[] = {
        {site.url("/dir/page.html?q#top"), site.url("/files/a.zip"), &site, "/files/a.zip",
         site.url("/dir/page.html?q")},
        {other.url("/dir/page.html"), site.url("/files/b.zip"), &site, "/files/b.zip",
         other.url("/")},
        {"http://user:secret@127.0.0.1:" + std::to_string(site.port()) + "/p",
         site.url("/files/u.zip"), &site, "/files/u.zip", site.url("/p")},
        {"https://127.0.0.1:" + std::to_string(site.port()) + "/page", site.url("/files/c.zip"),
         &site, "/files/c.zip", ""},
        {site.url("/dir/"), site.url("/to/" + otherPort + "/d.zip"), &site,
         "/to/" + otherPort + "/d.zip", site.url("/dir/")},
        {site.url("/dir/"), site.url("/to/" + otherPort + "/e.zip"), &other, "/files/e.zip",
         site.url("/")},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.referrerPage = c.page;
        EXPECT_EQ(Download(c.address, Folder(), options).result.outcome, FileOutcome::Written);
        EXPECT_EQ(c.heardBy->heard(c.path).referer, c.referer) << c.page << " -> " << c.address;
    }
}

// A body broken off at half goes on where it broke when the server allows, starts over where
// it does not, never takes the rest from another version, and the file takes the server's date.
TEST(DownloadAll, ABrokenBodyGoesOnWhereItBrokeOrStartsOverAndKeepsTheServersDate) {
    gw::test::DownloadServer server;
    gw::test::InstalledFakes fakes;
    const std::string folder = Folder();
    const std::string half = "bytes=" + std::to_string(gw::test::FileBytes("x").size() / 2) + "-";
    struct Case {
        const char* mode;
        int requests;
        std::string lastRange;
    };
    const std::string shortRest =
        "bytes=" + std::to_string(gw::test::FileBytes("x").size() / 2 + 1000) + "-";
    // A weak ETag names no version to go on from: the next try asks for the whole file. A range
    // that ends short is a break; bytes past the range are dropped.
    for (const Case& c :
         {Case{"ranges", 2, half}, Case{"ignores", 2, half}, Case{"elsewhere", 3, ""},
          Case{"refuses", 3, ""}, Case{"newer", 3, ""}, Case{"regrown", 2, ""},
          Case{"short", 3, shortRest}, Case{"long", 2, half}}) {
        const std::string path = std::string("/resume/") + c.mode + "/r.zip";
        // The hash of what arrives whole goes on over the kept bytes of a resumed try.
        const std::string served = gw::test::VersionServed(c.mode, "r.zip", false).bytes;
        RunOptions options;
        options.checksumLists = {server.url(std::string("/resume/") + c.mode + "/SHA256SUMS")};
        server.serve(std::string("/resume/") + c.mode + "/SHA256SUMS",
                     gw::test::HexDigest("SHA256", served) + "  r.zip");
        const FileStatus file = Download(server.url(path), folder, options);
        EXPECT_EQ(file.result.outcome, FileOutcome::Written) << c.mode << file.result.error;
        EXPECT_EQ(file.checksum, gw::transfer::ChecksumState::Matched) << c.mode;
        EXPECT_EQ(ReadAll(folder + "r.zip"), served) << c.mode;
        EXPECT_EQ(server.hits(path), c.requests) << c.mode;
        EXPECT_EQ(server.heard(path).range, c.lastRange) << c.mode;
        EXPECT_EQ(fs::last_write_time(folder + "r.zip"),
                  fs::file_time_type::clock::from_sys(
                      std::chrono::system_clock::from_time_t(gw::test::kResumeLastModifiedTime)))
            << c.mode;
        EXPECT_EQ(PartFilesLeft(folder), 0);
    }
    // Without a Last-Modified the file is dated by its arrival.
    const auto before = fs::file_time_type::clock::now() - std::chrono::seconds(2);
    Download(server.url("/files/now.zip"), folder);
    EXPECT_GE(fs::last_write_time(folder + "now.zip"), before);
}

// What the page's checksum lists make of a file: one table of lists against outcomes. Lists
// left empty here are not served.
TEST(DownloadAll, AFileGoesIntoPlaceOnlyWhereItsBytesMatchTheirListedHash) {
    using gw::test::HexDigest;
    using gw::transfer::ChecksumState;
    gw::test::DownloadServer server;
    gw::test::InstalledFakes fakes;
    const std::string folder = Folder();
    const std::string bytes = gw::test::FileBytes("a.zip");
    const std::string wrong(64, '0');
    struct Case {
        std::vector<std::pair<std::string, std::string>> lists;  // names in the file's folder
        ChecksumState checksum;
        std::string note;
    } const cases[] = {
        {{{"SHA1SUMS", HexDigest("SHA1", bytes) + " *a.zip\n"}}, ChecksumState::Matched, ""},
        // The strongest hash decides; a weaker one is not compared. A list whose name promised
        // none (CHECKSUMS) costs a second read of the file.
        {{{"MD5SUMS", std::string(32, '0') + "  a.zip"},
          {"CHECKSUMS", "SHA512 (a.zip) = " + HexDigest("SHA512", bytes)}},
         ChecksumState::Matched,
         ""},
        {{{"CHECKSUMS", "MD5(a.zip)= " + HexDigest("MD5", bytes) + "\nnonsense"}},
         ChecksumState::Matched,
         "1 line of CHECKSUMS could not be read"},
        {{{"SHA256SUMS", wrong + "  a.zip"}}, ChecksumState::Differed, ""},
        {{{"SHA256SUMS", ""}},
         ChecksumState::Unlisted,
         "checksum list SHA256SUMS not read (HTTP status 404: The requested URL returned error: "
         "404); its files are not checked"},
        {{{"SHA256SUMS", HexDigest("SHA256", bytes) + "  a.zip"}, {"CHECKSUMS", wrong + "  a.zip"}},
         ChecksumState::Unlisted,
         "checksum lists disagree on a.zip; it is not checked"},
        {{{"SHA256SUMS", wrong + "  b.zip"}}, ChecksumState::Unlisted, ""},
        // A list in another folder says nothing of this file, and is not even fetched.
        {{{"../other/SHA256SUMS", wrong + "  a.zip"}}, ChecksumState::Unlisted, ""},
        // A list above the file's folder names it by its path below the list.
        {{{"../SHA256SUMS", wrong + "  a.zip\n" + HexDigest("SHA256", bytes) + "  8/a.zip"}},
         ChecksumState::Matched,
         ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        WriteAll(folder + "a.zip", "old");
        const std::string filePath = "/files/" + std::to_string(i) + "/a.zip";
        RunOptions options;
        for (const auto& [name, text] : cases[i].lists) {
            const std::string path =
                (name.starts_with("../") ? "/files/" + name.substr(3)
                                         : "/files/" + std::to_string(i) + "/" + name);
            server.serve(path, text);
            options.checksumLists.push_back(server.url(path));
        }
        std::string notes;
        RunEvents events;
        events.checksumNote = [&](const gw::transfer::ChecksumNote& note) {
            notes += ChecksumNoteText(note, [](const std::string& name) { return name; });
        };
        const FileStatus file = Download(server.url(filePath), folder, options, events);
        const bool differed = cases[i].checksum == ChecksumState::Differed;
        EXPECT_EQ(file.result.outcome, differed ? FileOutcome::FetchFailed : FileOutcome::Written);
        EXPECT_EQ(file.result.error, differed ? "SHA-256 does not match SHA256SUMS" : "") << i;
        EXPECT_EQ(file.checksum, cases[i].checksum) << i;
        EXPECT_EQ(notes, cases[i].note) << i;
        EXPECT_EQ(ReadAll(folder + "a.zip"), differed ? "old" : bytes) << i;
        EXPECT_EQ(server.hits(filePath), differed ? 3 : 1) << i;
        EXPECT_EQ(server.hits("/files/other/SHA256SUMS"), 0) << i;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << i;
    }
}

// Sidecars count toward no cap; whole lists past the cap are named; a list that never comes
// holds no file back past its patience.
TEST(DownloadAll, EveryListIsUsedOrNamedAndNoneHoldsTheFilesBack) {
    using gw::test::HexDigest;
    gw::test::DownloadServer server;
    std::vector<std::string> files;
    RunOptions options;
    options.jobs = 4;
    options.listPatience = std::chrono::seconds(3);
    for (int i = 0; i < 40; ++i) {
        files.push_back(server.url("/files/s/" + std::to_string(i) + ".iso"));
        server.serve("/files/s/" + std::to_string(i) + ".iso.sha256",
                     HexDigest("SHA256", gw::test::FileBytes(std::to_string(i) + ".iso")));
        options.checksumLists.push_back(files.back() + ".sha256");
    }
    server.serve("/files/s/SHA256SUMS", std::string(64, '0') + "  elsewhere.iso\n");
    options.checksumLists.push_back(server.url("/files/s/SHA256SUMS.stalled"));
    for (int i = 0; i < 16; ++i)
        options.checksumLists.push_back(server.url("/files/s/SHA256SUMS?" + std::to_string(i)));
    std::string notes;
    RunEvents events;
    events.checksumNote = [&](const gw::transfer::ChecksumNote& note) {
        notes += ChecksumNoteText(note, [](const std::string& name) { return name; }) + "\n";
    };
    const auto start = std::chrono::steady_clock::now();
    const std::vector<FileStatus> done = DownloadAll(files, Folder(), options, events);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    for (const FileStatus& file : done)
        EXPECT_EQ(file.checksum, gw::transfer::ChecksumState::Matched) << file.result.error;
    EXPECT_EQ(server.hits("/files/s/SHA256SUMS"), 15);
    EXPECT_EQ(notes,
              "checksum list SHA256SUMS?15 not read (the page has more than 16 checksum lists); "
              "its files are not checked\n"
              "checksum list SHA256SUMS.stalled not read (it had not arrived after 3 s); its "
              "files are not checked\n");
}

// The date of the file at `path`, after setting it to `date` when `set` is given: a file
// system clamps a date out of its range.
time_t Dated(const std::string& path, std::optional<time_t> set = {}) {
    const timespec times[2] = {{0, UTIME_OMIT}, {set.value_or(0), set ? 0 : UTIME_OMIT}};
    struct stat info {};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    return ::stat(path.c_str(), &info) == 0 ? info.st_mtim.tv_sec : -1;
}

// Dates before 1970 and past 2262-04-11, where a clock of nanoseconds ends: the file takes the
// server's date where its file system holds it, else its arrival; a Retry-After ahead waits
// the longest pause, one behind not at all.
TEST(DownloadAll, DatesFarAheadAndBefore1970DateTheFileAndPauseTheRetry) {
    const std::pair<const char*, time_t> cases[] = {
        {"Wed, 31 Dec 1969 12:00:00 GMT", -43200},
        {"Sat, 12 Apr 2262 00:00:00 GMT", 9223372800},
        {"Mon, 01 Jan 2263 00:00:00 GMT", 9246182400},
        {"Fri, 31 Dec 9999 23:59:59 GMT", 253402300799},
    };
    gw::test::HttpServer server([&](httplib::Server& http, std::stop_token) {
        http.Get("/dated/([0-9])", [&](const httplib::Request& request, httplib::Response& answer) {
            answer.set_header("Last-Modified", cases[std::stoi(request.matches[1])].first);
            answer.set_content("x", "application/octet-stream");
        });
    });
    const std::string folder = Folder();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto [date, seconds] = cases[i];
        const time_t before = std::time(nullptr) - 1;
        Download(server.url("/dated/" + std::to_string(i)), folder);
        const time_t dated = Dated(folder + std::to_string(i));
        if (Dated(folder, seconds) == seconds)
            EXPECT_EQ(dated, seconds) << date;
        else  // time() reads a coarse clock, which may trail the file system's by a tick
            EXPECT_TRUE(dated >= before && dated <= std::time(nullptr) + 1)
                << date << ": " << dated;
        const auto wait = gw::transfer::ParseRetryAfter(date, std::chrono::system_clock::now());
        EXPECT_EQ(gw::transfer::PauseBeforeTry(2, true, wait),
                  seconds < 0 ? std::chrono::milliseconds(0) : gw::transfer::kMaxRetryAfter)
            << date;
    }
}

}  // namespace
