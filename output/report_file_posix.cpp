// The report file on Linux and other POSIX systems: an unnamed temporary in the report's folder,
// named only once complete and renamed over the report at once; every path taken relative to the
// folder, so that only the report's own path has to be valid.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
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

// Holds off the cleanup signals in this thread while a temporary name comes or goes and is set
// for the handler, so that the handler never sees a name half set, nor misses one that is there.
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

// Locks the open file as the temporary of a live run, for as long as any descriptor of its open
// file description is open: the lock goes with the process however it ends. A file system
// without such locks leaves it unlocked, and on it no other run can test for a lock either.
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

// The extended attribute that marks a temporary as this program's, holding the temporary's name.
// A file is taken for a temporary that an ended run left only under the name its mark holds: the
// report a temporary became, under the report's name, never is, nor is any file this program did
// not make, which has no mark.
constexpr char kTemporaryMark[] = "user.horomine-checker.temporary";

// Whether the file open as descriptor carries the mark of the temporary named name.
bool MarkedAs(int descriptor, const char* name) {
    char mark[64];
    const ssize_t length = fgetxattr(descriptor, kTemporaryMark, mark, sizeof mark);
    return length >= 0 && std::string_view(mark, static_cast<std::size_t>(length)) == name;
}

// Whether two states of a file are those of one file that nothing changed in between.
bool SameUnchanged(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_uid == b.st_uid &&
           a.st_nlink == b.st_nlink && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Removes name from folder if it is a temporary that a run of this user left when it ended
// without removing it (SIGKILL, a crash, a power loss): a regular file of this user with no other
// name, marked as the temporary of that name, that no live run holds the lock of, and that
// stays as it was while it is looked at. Another user's file is never opened: not even root takes
// what a run of someone else left.
void RemoveIfLeftByAnEndedRun(int folder, const char* name) {
    struct stat named;
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != geteuid() || named.st_nlink != 1) {
        return;
    }
    const int file =
        openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return;
    struct stat opened;
    struct stat now;
    // The mark before the lock: a run locks its temporary before it marks it.
    if (fstat(file, &opened) == 0 && SameUnchanged(opened, named) && MarkedAs(file, name) &&
        !LockedByALiveRun(file) && fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameUnchanged(now, opened)) {
        unlinkat(folder, name, 0);
    }
    close(file);
}

// Removes the temporaries in folder that runs of this user left when they ended without removing
// them, as RemoveIfLeftByAnEndedRun tells them. This is housekeeping for runs that are over, so
// what it cannot open, test or remove is left as it is and does not fail this run's write.
void RemoveTemporariesOfEndedRuns(int folder) {
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = fdopendir(listing);
    if (entries == nullptr) {
        close(listing);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        if (IsTemporaryName(entry->d_name)) RemoveIfLeftByAnEndedRun(folder, entry->d_name);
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
    std::string markedName;     // the name the file has, or is to have, as its mark holds it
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

    // A name for the temporary that is not the target's own: a temporary of that name would be
    // renamed onto itself and stay, as the report, marked with its own name.
    std::string NewTemporaryName() const {
        std::string candidate = TemporaryName();
        while (candidate == name) candidate = TemporaryName();
        return candidate;
    }

    // An unnamed file in the folder, and the name it is to have; false where the file system has
    // no unnamed files.
    bool CreateUnnamed() {
        descriptor = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            markedName = NewTemporaryName();
            return true;
        }
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        FailToWrite(target, LastOsError());
    }

    void CreateNamed() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = NewTemporaryName();
            SignalsHeld held;
            // O_EXCL with O_NOFOLLOW: never write through a file or link that is already there.
            descriptor = openat(folder, candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (descriptor >= 0) {
                temporaryName = candidate;
                markedName = candidate;
                cleanup.Arm(folder, temporaryName);
                return;
            }
            if (errno != EEXIST) break;
        }
        FailToWrite(target, LastOsError());
    }

    // Gives the unnamed file the name of its mark, from which it is renamed over the target; false
    // where both ways of naming it are refused, or another file has taken that name.
    bool NameUnnamed() {
        std::string procPath = "/proc/self/fd/" + std::to_string(lockDescriptor);
        SignalsHeld held;
        // AT_EMPTY_PATH needs a privilege that /proc's link to the descriptor does not.
        int linked = linkat(lockDescriptor, "", folder, markedName.c_str(), AT_EMPTY_PATH);
        if (linked != 0 && errno != EEXIST) {
            linked =
                linkat(AT_FDCWD, procPath.c_str(), folder, markedName.c_str(), AT_SYMLINK_FOLLOW);
        }
        if (linked != 0) return false;
        temporaryName = markedName;
        cleanup.Arm(folder, temporaryName);
        return true;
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

std::error_code ReplacementFile::Mark() {
    State& s = *state;
    // After the lock, so that a marked file without a live run's lock is one whose run ended.
    if (fsetxattr(s.lockDescriptor, kTemporaryMark, s.markedName.data(), s.markedName.size(), 0) !=
        0) {
        return LastOsError();
    }
    return {};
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

void ReplacementFile::Rename(const std::function<void()>& whileRenaming) {
    State& s = *state;
    // Not with the signals held: on a file system that stopped answering, renameat returns only
    // when a signal interrupts it, which a held one never does. The handler may then run before
    // the rename or after it, and either way the report is whole, as renameat replaces it at once
    // or not at all, and no temporary stays: before, the handler removes the temporary by its
    // name; after, the name went with the rename, and was this run's alone (random, and never the
    // report's), so that the handler's unlinkat finds nothing to remove.
    if (whileRenaming) whileRenaming();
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

bool LinkProtectedFromThisUser(const std::filesystem::path& named,
                               const std::filesystem::path& link) {
    const std::filesystem::path parent = link.parent_path();
    struct stat own;
    struct stat folder;
    if (lstat(link.c_str(), &own) != 0 ||
        stat(parent.empty() ? "." : parent.c_str(), &folder) != 0) {
        FailToWrite(named, LastOsError());
    }
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    return S_ISLNK(own.st_mode) && (folder.st_mode & kShared) == kShared &&
           own.st_uid != geteuid() && own.st_uid != folder.st_uid;
}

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
