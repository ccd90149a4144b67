// The report file on Linux and other POSIX systems: an unnamed temporary in the report's folder,
// named only once complete and renamed over the report at once; every path taken relative to the
// folder, so that only the report's own path has to be valid.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "output/report_file.h"
#include "output/report_file_platform.h"
#include "scenario/os_error.h"

namespace {

// The signals whose default action ends the process (by terminating it or dumping its core),
// every one of which can be caught; SIGKILL and SIGSTOP cannot.
const std::vector<int>& CleanupSignals() {
    static const std::vector<int> kSignals = [] {
        std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                    SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                    SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
        signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
        signals.push_back(SIGPWR);
#endif
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
        return signals;
    }();
    return kSignals;
}

// What the signal handler removes: set only while a temporary file of this run has this name.
int cleanupFolder = -1;
char cleanupName[64];
volatile sig_atomic_t cleanupArmed = 0;

// Removes the named temporary file, then lets the signal end the process as it would have.
// Only async-signal-safe calls.
void RemoveTemporaryAndEnd(int signal) {
    if (cleanupArmed) unlinkat(cleanupFolder, cleanupName, 0);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // Blocked while this handler runs: delivered, now with the default action, as it returns.
    raise(signal);
}

// Holds off the cleanup signals in this thread while a temporary name comes or goes, so that
// the handler never sees a name half set, nor one that is not ours yet or any more.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : CleanupSignals()) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &previous);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous;
};

// While it lives, a temporary name given to Arm is removed when a cleanup signal ends the
// process. The handlers go only where the signal's action is the default one (a program that
// ignores or handles a signal itself keeps that, as the command line ignores SIGPIPE and
// SIGXFSZ), and the earlier actions come back after.
class TemporaryNameCleanup {
public:
    TemporaryNameCleanup() = default;
    ~TemporaryNameCleanup() {
        cleanupArmed = 0;
        for (std::size_t i = 0; i < installed.size(); ++i) {
            if (installed[i]) sigaction(CleanupSignals()[i], &previous[i], nullptr);
        }
    }
    TemporaryNameCleanup(const TemporaryNameCleanup&) = delete;
    TemporaryNameCleanup& operator=(const TemporaryNameCleanup&) = delete;

    // Call with the signals held, once name exists in folder.
    void Arm(int folder, const std::string& name) {
        Install();
        std::memcpy(cleanupName, name.c_str(), name.size() + 1);
        cleanupFolder = folder;
        cleanupArmed = 1;
    }
    // Call with the signals held, once the name is gone or no longer ours.
    void Disarm() { cleanupArmed = 0; }

private:
    void Install() {
        const std::vector<int>& signals = CleanupSignals();
        if (installed.empty()) {
            installed.assign(signals.size(), false);
            previous.assign(signals.size(), {});
        }
        struct sigaction action = {};
        action.sa_handler = RemoveTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        for (int signal : signals) sigaddset(&action.sa_mask, signal);
        for (std::size_t i = 0; i < signals.size(); ++i) {
            if (installed[i]) continue;
            sigaction(signals[i], nullptr, &previous[i]);
            if (previous[i].sa_handler != SIG_DFL || (previous[i].sa_flags & SA_SIGINFO)) continue;
            installed[i] = sigaction(signals[i], &action, nullptr) == 0;
        }
    }

    std::vector<struct sigaction> previous;
    std::vector<bool> installed;
};

// Marks the open file as the temporary of a live run, for as long as any descriptor of its open
// file description is open: the lock goes with the process however it ends. A file system
// without such locks leaves the mark off, and on it no other run can test for one either.
void LockAsLive(int descriptor) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    fcntl(descriptor, F_OFD_SETLK, &lock);
}

// Whether some live run holds the lock of LockAsLive on the open file; also where that cannot be
// told, so that nothing is removed on a guess.
bool LockedByALiveRun(int descriptor) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(descriptor, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

// Removes the temporaries in folder that runs left when they ended without removing them
// (SIGKILL, a crash, a power loss): regular files with the names of TemporaryName that hold some
// bytes and no live run's lock. A named temporary is locked before its first byte, so an empty one
// may be a live run's that is not locked yet, and is kept. Links are never followed and nothing
// else is touched. This is housekeeping for runs that are over, so what it cannot open, test or
// remove is left as it is and does not fail this run's write.
void RemoveTemporariesOfEndedRuns(int folder) {
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = fdopendir(listing);
    if (entries == nullptr) {
        close(listing);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        const int file = openat(folder, entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0) continue;
        struct stat opened;
        struct stat named;
        // The size before the lock: a file with bytes was locked before they came.
        if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size > 0 &&
            !LockedByALiveRun(file) &&
            fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            unlinkat(folder, entry->d_name, 0);
        }
        close(file);
    }
    closedir(entries);
}

// While it lives, a file size limit makes a write fail with EFBIG instead of SIGXFSZ ending the
// process with the temporary file left behind.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        changed = sigaction(SIGXFSZ, &ignore, &previous) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (changed) sigaction(SIGXFSZ, &previous, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous = {};
    bool changed = false;
};

std::filesystem::file_status StatusOf(const struct stat& status) {
    using std::filesystem::file_type;
    file_type type = file_type::unknown;
    if (S_ISREG(status.st_mode)) type = file_type::regular;
    if (S_ISDIR(status.st_mode)) type = file_type::directory;
    if (S_ISLNK(status.st_mode)) type = file_type::symlink;
    if (S_ISCHR(status.st_mode)) type = file_type::character;
    if (S_ISBLK(status.st_mode)) type = file_type::block;
    if (S_ISFIFO(status.st_mode)) type = file_type::fifo;
    if (S_ISSOCK(status.st_mode)) type = file_type::socket;
    return std::filesystem::file_status(
        type, static_cast<std::filesystem::perms>(status.st_mode & 07777));
}

}  // namespace

struct ReplacementFile::State {
    std::filesystem::path target;
    std::string name;  // target's name in its folder
    struct stat existing = {};
    bool exists = false;
    int folder = -1;
    bool folderFlushable = true;  // opened for reading, not only as a path
    int descriptor = -1;          // open for writing until the file is flushed
    // The same open file as descriptor until the rename, holding the lock of LockAsLive.
    int lockDescriptor = -1;
    std::string temporaryName;  // empty while the file has no name
    bool renamed = false;
    FileSizeSignalIgnored fileSizeSignal;
    TemporaryNameCleanup cleanup;

    State() = default;
    // Also when the constructor of ReplacementFile fails half-way.
    ~State() {
        if (descriptor >= 0) close(descriptor);
        // Removed while the lock is still held, so that no other run takes it for one that ended.
        if (!temporaryName.empty() && !renamed) {
            SignalsHeld held;
            unlinkat(folder, temporaryName.c_str(), 0);
            cleanup.Disarm();
        }
        if (lockDescriptor >= 0) close(lockDescriptor);
        if (folder >= 0) close(folder);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void OpenFolder() {
        std::filesystem::path parent = target.parent_path();
        const char* folderPath = parent.empty() ? "." : parent.c_str();
        folder = open(folderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 && errno == EACCES) {
            // A folder the user may write into but not list: still usable, but not flushable.
            folder = open(folderPath, O_PATH | O_DIRECTORY | O_CLOEXEC);
            folderFlushable = false;
        }
        if (folder < 0) FailToWrite(target, LastOsError());
    }

    // Locks the new file as this run's before it has a name or any byte.
    void HoldLock() {
        lockDescriptor = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (lockDescriptor < 0) FailToWrite(target, LastOsError());
        LockAsLive(lockDescriptor);
    }

    // An unnamed file in the folder; false where the file system has none.
    bool CreateUnnamed() {
        descriptor = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor >= 0) return true;
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        FailToWrite(target, LastOsError());
    }

    void CreateNamed() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = TemporaryName();
            SignalsHeld held;
            // O_EXCL with O_NOFOLLOW: never write through a file or link that is already there.
            descriptor = openat(folder, candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (descriptor >= 0) {
                temporaryName = candidate;
                cleanup.Arm(folder, temporaryName);
                return;
            }
            if (errno != EEXIST) break;
        }
        FailToWrite(target, LastOsError());
    }

    // Gives the unnamed file a temporary name, from which it is renamed over the target; false
    // where both ways of naming it are refused.
    bool NameUnnamed() {
        std::string procPath = "/proc/self/fd/" + std::to_string(lockDescriptor);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = TemporaryName();
            SignalsHeld held;
            // AT_EMPTY_PATH needs a privilege that /proc's link to the descriptor does not.
            int linked = linkat(lockDescriptor, "", folder, candidate.c_str(), AT_EMPTY_PATH);
            if (linked != 0 && errno != EEXIST) {
                linked = linkat(AT_FDCWD, procPath.c_str(), folder, candidate.c_str(),
                                AT_SYMLINK_FOLLOW);
            }
            if (linked == 0) {
                temporaryName = candidate;
                cleanup.Arm(folder, temporaryName);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        FailToWrite(target, LastOsError());
    }
};

ReplacementFile::ReplacementFile(const std::filesystem::path& target)
    : state(std::make_unique<State>()) {
    State& s = *state;
    s.target = target;
    s.name = target.filename().native();
    s.OpenFolder();
    s.exists = fstatat(s.folder, s.name.c_str(), &s.existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!s.exists && errno != ENOENT) FailToWrite(target, LastOsError());
    // What renaming over a folder would say, before anything is written.
    if (s.exists && S_ISDIR(s.existing.st_mode))
        FailToWrite(target, std::make_error_code(std::errc::is_a_directory));
    if (s.exists) CheckReplaceable(target, StatusOf(s.existing));
}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::Create(TemporaryKind kind) {
    State& s = *state;
    // First, so that a full drive has the room of what killed runs left.
    RemoveTemporariesOfEndedRuns(s.folder);
    if (kind == TemporaryKind::kNamed || !s.CreateUnnamed()) s.CreateNamed();
    s.HoldLock();
}

std::error_code ReplacementFile::Keep(KeptAttribute attribute) {
    State& s = *state;
    // A link's own attributes are no file's: the file replacing a link is a new one.
    if (!s.exists || !S_ISREG(s.existing.st_mode)) return {};
    int result = 0;
    switch (attribute) {
        case KeptAttribute::kOwnerAndGroup:
            result = fchown(s.descriptor, s.existing.st_uid, s.existing.st_gid);
            break;
        case KeptAttribute::kGroup:
            result = fchown(s.descriptor, static_cast<uid_t>(-1), s.existing.st_gid);
            break;
        case KeptAttribute::kMode:
            result = fchmod(s.descriptor, s.existing.st_mode & 07777);
            break;
    }
    return result == 0 ? std::error_code() : LastOsError();
}

void ReplacementFile::Write(std::string_view bytes) {
    if (std::error_code error = WriteAll(state->descriptor, bytes)) {
        FailToWrite(state->target, error);
    }
}

void ReplacementFile::Flush() {
    State& s = *state;
    if (fsync(s.descriptor) != 0) FailToWrite(s.target, LastOsError());
    int closed = close(s.descriptor);
    s.descriptor = -1;
    if (closed != 0) FailToWrite(s.target, LastOsError());
}

bool ReplacementFile::Name() {
    State& s = *state;
    return !s.temporaryName.empty() || s.NameUnnamed();
}

void ReplacementFile::Rename() {
    State& s = *state;
    SignalsHeld held;
    // renameat replaces a symbolic link at the target itself instead of writing where it points.
    if (renameat(s.folder, s.temporaryName.c_str(), s.folder, s.name.c_str()) != 0) {
        FailToWrite(s.target, LastOsError());
    }
    s.renamed = true;
    s.cleanup.Disarm();
    // The file was flushed and closed through its other descriptor, whose close said how that
    // went: this one only held the lock, which no name needs any more.
    close(s.lockDescriptor);
    s.lockDescriptor = -1;
}

std::error_code ReplacementFile::FlushFolder() {
    State& s = *state;
    // Without this, a power loss soon after could bring the earlier report back. A file system
    // that cannot flush a folder says EINVAL.
    if (s.folderFlushable && fsync(s.folder) != 0 && errno != EINVAL) return LastOsError();
    return {};
}

const std::filesystem::path& ReplacementFile::Target() const { return state->target; }

std::error_code WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastOsError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

struct DeviceFile::State {
    std::filesystem::path path;
    int descriptor = -1;
};

DeviceFile::DeviceFile(const std::filesystem::path& path) : state(std::make_unique<State>()) {
    state->path = path;
    state->descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (state->descriptor < 0) FailToWrite(path, LastOsError());
}

DeviceFile::~DeviceFile() {
    if (state->descriptor >= 0) close(state->descriptor);
}

void DeviceFile::Write(std::string_view bytes) {
    if (std::error_code error = WriteAll(state->descriptor, bytes)) FailToWrite(state->path, error);
}

void DeviceFile::Close() {
    const int closed = close(state->descriptor);
    state->descriptor = -1;
    if (closed != 0) FailToWrite(state->path, LastOsError());
}
