#include "platform/services/CanberraSound.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include "tests/support/FewFreeDescriptors.h"
#include "tests/support/WaitFor.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A private directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "wekkary-sound-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Sets environment variables for the life of the guard.
class EnvGuard {
public:
    void Set(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~EnvGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A child process with the current environment plus `env`, stopped by its pid.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& output) {
        std::vector<std::string> environment = env;
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Waits for the child to end by itself: whether it exited with 0.
    bool Succeeded() {
        int status = 0;
        const bool ended = pid_ > 0 && waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGCONT);
        kill(pid_, SIGTERM);
        for (int i = 0; i < 300 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(milliseconds(10));
        if (kill(pid_, 0) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// The sound player built beside the program.
std::string Player() {
    const char* dir = std::getenv("WEKKARY_BINARY_DIR");
    return dir ? std::string(dir) + "/wekkary-bell" : std::string();
}

// The folder of the sound player built beside the program.
QStringList PlayerFolders() {
    const char* dir = std::getenv("WEKKARY_BINARY_DIR");
    return dir ? QStringList{QString::fromLocal8Bit(dir)} : QStringList{};
}

// The sound players this process has started and not yet reaped (a zombie
// counts).
std::vector<pid_t> Players() {
    std::vector<pid_t> players;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size())
            continue;
        // After the name: the state, then the parent's pid.
        const pid_t parent = std::atoi(stat.c_str() + stat.find(' ', close + 2) + 1);
        if (stat.substr(open + 1, close - open - 1) == "wekkary-bell" && parent == getpid())
            players.push_back(std::atoi(stat.c_str()));
    }
    return players;
}

// A PulseAudio server of our own with one null sink, in its own directories.
class PulseServer {
public:
    explicit PulseServer(const TempDir& dir) : runtime_(dir.Path() / "runtime"), home_(dir.Path() / "home") {
        fs::create_directories(runtime_);
        fs::create_directories(home_);
        fs::permissions(runtime_, fs::perms::owner_all);
    }
    // Where the server's socket will be, before it is started.
    std::string Address() const { return "unix:" + (runtime_ / "pulse" / "native").string(); }

    // A stalled sink writes to a pipe that nobody reads: it takes every sound
    // and never plays one to its end, until Recover() adds a working sink.
    enum class Sink { Null, Stalled };

    bool Start(Sink sink = Sink::Null) {
        const std::string module = sink == Sink::Null
                                       ? "--load=module-null-sink sink_name=nullsink"
                                       : "--load=module-pipe-sink sink_name=stalled file=" + Pipe().string();
        server_.emplace(std::vector<std::string>{"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                                 "--disallow-exit", "--use-pid-file=no",
                                                 "--load=module-native-protocol-unix", module},
                        Env(), runtime_ / "server.log");
        const bool listening =
            server_->Running() &&
            WaitFor([this] { return fs::exists(runtime_ / "pulse" / "native"); }, milliseconds(10000));
        return listening && (sink == Sink::Null || FillPipe());
    }
    pid_t Pid() const { return server_ ? server_->Pid() : -1; }
    // A server killed leaves its socket behind; a new one is known to listen
    // once the socket is there again.
    bool Restart() {
        subscriber_.reset();
        recorder_.reset();
        server_.reset();
        std::error_code ignored;
        fs::remove(runtime_ / "pulse" / "native", ignored);
        return Start();
    }

    // Records the null sink's monitor as 16-bit stereo at 44.1 kHz.
    bool StartRecording() {
        recording_ = runtime_ / "monitor.raw";
        recorder_.emplace(
            std::vector<std::string>{"parec", "--device=nullsink.monitor", "--raw", "--format=s16le",
                                     "--rate=44100", "--channels=2", "--latency-msec=10"},
            Env(), recording_);
        return recorder_->Running() && WaitFor(
                                           [this] {
                                               std::error_code ec;
                                               return fs::file_size(recording_, ec) > 4410 && !ec;
                                           },
                                           milliseconds(10000));
    }
    std::vector<std::int16_t> Recording() const {
        std::ifstream in(recording_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
        return samples;
    }
    // The environment a client needs to reach this server.
    void Use(EnvGuard& env) const {
        env.Set("PULSE_SERVER", Address());
        env.Set("XDG_RUNTIME_DIR", runtime_.string());
        env.Set("HOME", home_.string());
    }
    // Watches the server's events (pactl subscribe) into a file.
    bool Subscribe() {
        events_ = runtime_ / "events.txt";
        subscriber_.emplace(std::vector<std::string>{"pactl", "subscribe"}, Env(), events_);
        // It listens once it reports another client coming and going.
        return subscriber_->Running() &&
               WaitFor(
                   [this] {
                       Child({"pactl", "info"}, Env(), runtime_ / "pactl.log").Succeeded();
                       std::error_code ec;
                       return fs::file_size(events_, ec) > 0 && !ec;
                   },
                   milliseconds(10000), milliseconds(200));
    }
    // How many plays the server has been given so far (a new sink input each).
    std::size_t Plays() const {
        std::ifstream in(events_);
        std::size_t plays = 0;
        for (std::string line; std::getline(in, line);)
            plays += line.find("'new' on sink-input") != std::string::npos;
        return plays;
    }
    // How many events the server has reported since Subscribe().
    std::size_t Events() const { return Lines().size(); }
    // Whether clients came after the first `events` and all of them have left.
    bool ClientsCameAndWentSince(std::size_t events) const {
        const std::vector<std::string> lines = Lines();
        std::set<std::string> connected;
        bool came = false;
        for (std::size_t i = events; i < lines.size(); ++i) {
            const std::size_t at = lines[i].find(" on client #");
            if (at == std::string::npos)
                continue;
            const std::string client = lines[i].substr(at);
            if (lines[i].find("'new'") != std::string::npos) {
                connected.insert(client);
                came = true;
            } else if (lines[i].find("'remove'") != std::string::npos) {
                connected.erase(client);
            }
        }
        return came && connected.empty();
    }
    // Whether the server answers a client (it has worked through what came before).
    bool Answers() const { return Child({"pactl", "info"}, Env(), runtime_ / "pactl.log").Succeeded(); }
    // Samples recorded so far.
    std::size_t Recorded() const {
        std::error_code ec;
        const auto bytes = fs::file_size(recording_, ec);
        return ec ? 0 : static_cast<std::size_t>(bytes) / 2;
    }
    // Adds a null sink, the one recorded, and makes it the default: the
    // sounds played from then on end.
    bool Recover() {
        const fs::path log = runtime_ / "pactl.log";
        Child load({"pactl", "load-module", "module-null-sink", "sink_name=nullsink"}, Env(), log);
        if (!load.Succeeded())
            return false;
        Child use({"pactl", "set-default-sink", "nullsink"}, Env(), log);
        return use.Succeeded();
    }
    void Stop() {
        subscriber_.reset();
        recorder_.reset();
        server_.reset();
    }

private:
    std::vector<std::string> Env() const {
        return {"XDG_RUNTIME_DIR=" + runtime_.string(), "HOME=" + home_.string(),
                "PULSE_SERVER=" + Address()};
    }
    fs::path Pipe() const { return runtime_ / "sink.pipe"; }
    std::vector<std::string> Lines() const {
        std::ifstream in(events_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Fills the stalled sink's pipe with silence: a beep is shorter than a
    // pipe's buffer, and would otherwise be taken whole and ended.
    bool FillPipe() const {
        if (!WaitFor([this] { return fs::exists(Pipe()); }, milliseconds(10000)))
            return false;
        const int fd = open(Pipe().c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        const std::vector<char> silence(4096, 0);
        while (write(fd, silence.data(), silence.size()) > 0) {
        }
        const bool full = errno == EAGAIN;
        close(fd);
        return full;
    }
    fs::path runtime_, home_, recording_, events_;
    std::optional<Child> server_, recorder_, subscriber_;
};

constexpr int FramesPerMs = 44;

// Frame numbers where a sound begins: a frame above the threshold after at
// least 70 ms below it (the pause between two beeps is longer).
std::vector<std::size_t> Onsets(const std::vector<std::int16_t>& stereo) {
    constexpr int threshold = 1000;
    constexpr std::size_t quietFrames = 70 * FramesPerMs;
    std::vector<std::size_t> onsets;
    std::size_t quiet = quietFrames;
    for (std::size_t frame = 0; frame < stereo.size() / 2; ++frame) {
        const int left = std::abs(static_cast<int>(stereo[2 * frame]));
        const int right = std::abs(static_cast<int>(stereo[2 * frame + 1]));
        if (std::max(left, right) < threshold) {
            ++quiet;
            continue;
        }
        if (quiet >= quietFrames)
            onsets.push_back(frame);
        quiet = 0;
    }
    return onsets;
}

// A bell of 40 ms (880 Hz, 16-bit stereo WAV) as the sound theme's bell,
// found before any other through the data folders.
constexpr int ShortBellMs = 40;
void UseShortBell(const TempDir& dir, EnvGuard& env) {
    const fs::path folder = dir.Path() / "data" / "sounds" / "freedesktop" / "stereo";
    fs::create_directories(folder);
    constexpr std::uint32_t rate = 44100, frames = rate * ShortBellMs / 1000;
    std::ofstream out(folder / "bell.wav", std::ios::binary);
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    out.write("RIFF", 4);
    put(36 + frames * 4, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // PCM
    put(2, 2);  // stereo
    put(rate, 4);
    put(rate * 4, 4);
    put(4, 2);
    put(16, 2);
    out.write("data", 4);
    put(frames * 4, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 880 * i / rate));
        put(static_cast<std::uint16_t>(sample), 2);
        put(static_cast<std::uint16_t>(sample), 2);
    }
    env.Set("XDG_DATA_HOME", (dir.Path() / "no-home").string());
    env.Set("XDG_DATA_DIRS", (dir.Path() / "data").string() + ":/usr/share");
}

// Pacing for a test: the player is let go soon after a ring.
CanberraSound::Pacing Quick(std::chrono::milliseconds timeout = milliseconds(3000)) {
    CanberraSound::Pacing pacing;
    pacing.KeepConnection = milliseconds(200);
    pacing.SafetyTimeout = timeout;
    return pacing;
}

// Calls MessageBeep `count` times and returns the longest single call.
milliseconds::rep Request(CanberraSound& sound, int count) {
    Clock::duration longest{};
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        sound.MessageBeep(1);
        longest = std::max(longest, Clock::now() - start);
    }
    return std::chrono::duration_cast<milliseconds>(longest).count();
}

// Counts fallback bells, with the time and thread of each.
struct FallbackRecord {
    std::vector<Clock::time_point> times;
    bool allOnCallingThread = true;
    std::function<void()> Bell() {
        const std::thread::id owner = std::this_thread::get_id();
        return [this, owner] {
            times.push_back(Clock::now());
            allOnCallingThread = allOnCallingThread && std::this_thread::get_id() == owner;
        };
    }
    std::size_t Count() const { return times.size(); }
    milliseconds::rep ShortestInterval() const {
        Clock::duration shortest = std::chrono::hours(1);
        for (std::size_t i = 1; i < times.size(); ++i) shortest = std::min(shortest, times[i] - times[i - 1]);
        return std::chrono::duration_cast<milliseconds>(shortest).count();
    }
};

// Waits until the ring is over: nothing more can sound from it.
bool RingOver(const CanberraSound& sound, milliseconds limit = milliseconds(20000)) {
    return WaitFor([&] { return !sound.Ringing(); }, limit);
}

// The onsets recorded once the ring is over and the recording has caught up
// with it (a tenth of a second recorded since).
std::vector<std::size_t> HeardOnsets(const CanberraSound& sound, const PulseServer& server,
                                     milliseconds limit = milliseconds(20000)) {
    EXPECT_TRUE(RingOver(sound, limit)) << "the ring did not end";
    const std::size_t recorded = server.Recorded();
    EXPECT_TRUE(
        WaitFor([&] { return server.Recorded() >= recorded + 2 * 100 * FramesPerMs; }, milliseconds(5000)));
    return Onsets(server.Recording());
}

// A private sound server and the short bell, the environment pointing at
// them; the server started as the test needs: its null sink recorded, its
// events watched, or stopped (SIGSTOP: it takes connections and answers
// nothing).
struct BellServer {
    BellServer() : server(dir) {
        server.Use(env);
        UseShortBell(dir, env);
    }
    void Start() {
        ASSERT_TRUE(server.Start()) << "pulseaudio did not start";
        ASSERT_TRUE(server.StartRecording()) << "parec did not start";
    }
    void StartWatched() {
        ASSERT_TRUE(server.Start()) << "pulseaudio did not start";
        ASSERT_TRUE(server.Subscribe()) << "pactl subscribe did not start";
    }
    void StartStopped() {
        ASSERT_TRUE(server.Start()) << "pulseaudio did not start";
        ASSERT_EQ(kill(server.Pid(), SIGSTOP), 0);
    }

    TempDir dir;
    PulseServer server;
    EnvGuard env;
    FallbackRecord fallback;
};

// Ten requests that cannot be played: each returns at once, and the fallback
// bell sounds ten times, paced, on the thread that made the service.
void ExpectPacedFallbackRing(CanberraSound& sound, const FallbackRecord& fallback) {
    EXPECT_LT(Request(sound, 10), 5) << "a request waited";
    EXPECT_TRUE(RingOver(sound)) << fallback.Count() << " fallback bells";
    EXPECT_EQ(fallback.Count(), 10u);
    EXPECT_TRUE(fallback.allOnCallingThread);
    EXPECT_GE(fallback.ShortestInterval(), 150) << "the fallback bell is not paced";
}

// The next ring, of three requests, is heard whole on the recording (which
// held `heard` beeps before it), and no fallback bell rings. Returns the
// longest request.
milliseconds::rep ExpectNextRingHeard(CanberraSound& sound, const BellServer& s, std::size_t heard) {
    const std::size_t fallbacks = s.fallback.Count();
    const milliseconds::rep longest = Request(sound, 3);
    EXPECT_EQ(HeardOnsets(sound, s.server).size(), heard + 3) << "the next ring";
    EXPECT_EQ(s.fallback.Count(), fallbacks) << "the next ring";
    return longest;
}

TEST(CanberraSoundTest, OneHundredRequestsAreHeardAsOneHundredBeeps) {
    BellServer s;
    ASSERT_NO_FATAL_FAILURE(s.Start());
    CanberraSound sound(s.fallback.Bell(), CanberraSound::Pacing{}, PlayerFolders());
    EXPECT_LT(Request(sound, 100), 5) << "a request waited";

    const std::vector<std::size_t> onsets = HeardOnsets(sound, s.server, milliseconds(50000));
    EXPECT_EQ(onsets.size(), 100u);
    EXPECT_EQ(s.fallback.Count(), 0u);
    // Each beep starts after the previous one has ended and a pause.
    std::size_t shortest = SIZE_MAX;
    for (std::size_t i = 1; i < onsets.size(); ++i) shortest = std::min(shortest, onsets[i] - onsets[i - 1]);
    EXPECT_GE(shortest, static_cast<std::size_t>((ShortBellMs + 80) * FramesPerMs));
}

// Without a sound server, or without a bell sound on one: the ring sounds
// the fallback bell.
TEST(CanberraSoundTest, WithoutASoundServerOrABellSoundTheFallbackBellSounds) {
    for (const bool serverRuns : {false, true}) {
        SCOPED_TRACE(serverRuns ? "without a bell sound" : "without a sound server");
        BellServer s;
        if (serverRuns) {
            ASSERT_TRUE(s.server.Start());
            s.env.Set("XDG_DATA_DIRS", (s.dir.Path() / "no-themes").string());
            s.env.Set("XDG_DATA_HOME", (s.dir.Path() / "no-themes").string());
        }
        CanberraSound sound(s.fallback.Bell(), Quick(), PlayerFolders());
        ExpectPacedFallbackRing(sound, s.fallback);
    }
}

TEST(CanberraSoundTest, TriesLibcanberraAgainAtTheNextRing) {
    BellServer s;
    CanberraSound sound(s.fallback.Bell(), Quick(), PlayerFolders());

    Request(sound, 3);
    EXPECT_TRUE(RingOver(sound));
    EXPECT_EQ(s.fallback.Count(), 3u);

    ASSERT_NO_FATAL_FAILURE(s.Start());
    ExpectNextRingHeard(sound, s, 0);
}

TEST(CanberraSoundTest, TheConnectionClosesAfterARingAndTheNextRingConnectsAgain) {
    BellServer s;
    ASSERT_NO_FATAL_FAILURE(s.Start());
    ASSERT_TRUE(s.server.Subscribe());
    CanberraSound sound(s.fallback.Bell(), Quick(), PlayerFolders());
    const std::size_t before = s.server.Events();

    Request(sound, 3);
    ASSERT_EQ(HeardOnsets(sound, s.server).size(), 3u);
    EXPECT_TRUE(WaitFor([&] { return s.server.ClientsCameAndWentSince(before); }, milliseconds(10000)))
        << "the sound server's client stayed connected after the ring";
    EXPECT_TRUE(WaitFor([] { return Players().empty(); }, milliseconds(5000)))
        << Players().size() << " players left after the connection closed";
    ExpectNextRingHeard(sound, s, 3);
    EXPECT_EQ(s.fallback.Count(), 0u);
}

TEST(CanberraSoundTest, RequestsBeyondOneThousandPendingAreDropped) {
    // The player waits in its connection to a server that does not answer
    // and confirms nothing: every request is owed until the safety timeout,
    // and those beyond a thousand are dropped.
    BellServer stopped;
    ASSERT_NO_FATAL_FAILURE(stopped.StartStopped());
    CanberraSound::Pacing fast = Quick(milliseconds(500));
    fast.Gap = milliseconds(0);
    fast.FallbackLength = milliseconds(0);
    CanberraSound sound(stopped.fallback.Bell(), fast, PlayerFolders());

    EXPECT_LT(Request(sound, 1500), 5) << "a request waited";
    // The bells come one an event-loop round, without the pauses of WaitFor.
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while (sound.Ringing() && Clock::now() < limit)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(sound.Ringing());
    EXPECT_EQ(stopped.fallback.Count(), 1000u);
}

TEST(CanberraSoundTest, AServerThatDoesNotAnswerBlocksNeitherRequestsNorTheEnd) {
    BellServer stopped;
    ASSERT_NO_FATAL_FAILURE(stopped.StartStopped());
    const auto start = Clock::now();
    {
        CanberraSound sound(stopped.fallback.Bell(), CanberraSound::Pacing{}, PlayerFolders());
        EXPECT_LT(Request(sound, 100), 5) << "a request waited";
        // Ends while its player waits on the server.
        ASSERT_TRUE(WaitFor([] { return Players().size() == 1; }));
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(Players().empty()) << "the player outlived the sound service";
}

// The ring's length in the tests where the exact count is not the point.
constexpr int ShortRing = 30;

// A ring under way on a server of its own: five beeps heard.
class MidRing {
public:
    // Starts the ring and waits until five beeps are heard.
    void Begin() {
        ASSERT_NO_FATAL_FAILURE(s.Start());
        sound.emplace(s.fallback.Bell(), Quick(milliseconds(1000)), PlayerFolders());
        Request(*sound, ShortRing);
        ASSERT_TRUE(WaitFor([&] { return Onsets(s.server.Recording()).size() >= 5; }, milliseconds(10000)));
    }
    // The server gets `signal`; the rest of the ring sounds the fallback bell.
    void Fault(int signal) { FaultIn(s.server.Pid(), signal); }
    // The same for the process `pid`.
    void FaultIn(pid_t pid, int signal) {
        const std::size_t heardBefore = Onsets(s.server.Recording()).size();
        ASSERT_EQ(kill(pid, signal), 0);
        EXPECT_TRUE(RingOver(*sound))
            << s.fallback.Count() << " fallback bells after " << heardBefore << " beeps";
        const std::size_t heard = Onsets(s.server.Recording()).size();
        EXPECT_GE(s.fallback.Count(), ShortRing - 10u);
        // Up to two beeps may be lost: one cut off, one stuck in a call.
        EXPECT_GE(s.fallback.Count() + heard, ShortRing - 2u);
        EXPECT_LE(s.fallback.Count() + heard, ShortRing + 1u);  // the stuck beep may sound on a resume
    }

    BellServer s;
    std::optional<CanberraSound> sound;
};

TEST(CanberraSoundTest, AServerThatStopsAnsweringMidRingLeavesTheRestToTheFallbackBell) {
    MidRing ring;
    ASSERT_NO_FATAL_FAILURE(ring.Begin());
    ASSERT_NO_FATAL_FAILURE(ring.Fault(SIGSTOP));
    // The player stuck in a call to that server was killed and reaped.
    EXPECT_TRUE(Players().empty()) << Players().size() << " players left on the fallback bell";

    ASSERT_EQ(kill(ring.s.server.Pid(), SIGCONT), 0);
    // Once it answers again it has played what it had left.
    ASSERT_TRUE(WaitFor([&] { return ring.s.server.Answers(); }, milliseconds(10000)));
    const std::size_t recorded = ring.s.server.Recorded();
    ASSERT_TRUE(WaitFor([&] { return ring.s.server.Recorded() >= recorded + 2 * 300 * FramesPerMs; },
                        milliseconds(5000)));
    const std::size_t resumed = Onsets(ring.s.server.Recording()).size();
    EXPECT_LT(ExpectNextRingHeard(*ring.sound, ring.s, resumed), 5) << "a request waited";
}

TEST(CanberraSoundTest, AServerThatDiesMidRingLeavesTheRestToTheFallbackBell) {
    MidRing ring;
    ASSERT_NO_FATAL_FAILURE(ring.Begin());
    ASSERT_NO_FATAL_FAILURE(ring.Fault(SIGKILL));

    ASSERT_TRUE(ring.s.server.Restart());
    ASSERT_TRUE(ring.s.server.StartRecording());
    ExpectNextRingHeard(*ring.sound, ring.s, 0);
}

// The player is killed mid-ring: the rest of the ring sounds the fallback
// bell, and the next ring starts a new player and is heard.
TEST(CanberraSoundTest, APlayerKilledMidRingLeavesTheRestToTheFallbackBell) {
    MidRing ring;
    ASSERT_NO_FATAL_FAILURE(ring.Begin());
    const std::vector<pid_t> players = Players();
    ASSERT_EQ(players.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(ring.FaultIn(players.front(), SIGKILL));
    EXPECT_TRUE(Players().empty()) << "the killed player was not reaped";

    ExpectNextRingHeard(*ring.sound, ring.s, Onsets(ring.s.server.Recording()).size());
}

// A player killed mid-ring on a sink nobody records, whose server reports
// each play's end about 2 s after the sound: the plays the server had begun
// count as heard, so the plays and the fallback bells make one ring.
TEST(CanberraSoundTest, APlayerKilledMidRingLeavesOneRingInAll) {
    BellServer s;
    ASSERT_NO_FATAL_FAILURE(s.StartWatched());
    CanberraSound sound(s.fallback.Bell(), Quick(), PlayerFolders());

    Request(sound, ShortRing);
    // Killed while it waits between two plays.
    ASSERT_TRUE(WaitFor([&] { return s.server.Plays() >= 10; }, milliseconds(20000), milliseconds(5)));
    const std::vector<pid_t> players = Players();
    ASSERT_EQ(players.size(), 1u);
    ASSERT_EQ(kill(players.front(), SIGKILL), 0);
    EXPECT_TRUE(RingOver(sound));
    EXPECT_EQ(s.server.Plays() + s.fallback.Count(), static_cast<std::size_t>(ShortRing))
        << s.server.Plays() << " plays and " << s.fallback.Count() << " fallback bells";
}

// Without the player in any of its folders (not installed, or not yet), or
// with one that cannot be run, the ring sounds the fallback bell, paced; the
// next ring, once the player is in one of the folders, finds it there and is
// heard.
TEST(CanberraSoundTest, AMissingPlayerLeavesTheRingToTheFallbackBellAndTheNextRingLooksForItAgain) {
    struct Row {
        const char* name;
        bool unusableFirst;  // a file of its name that is not executable
        std::size_t appearsIn;
    };
    for (const Row& row : {Row{"missing, then in the first folder", false, 0},
                           Row{"missing, then in the second folder", false, 1},
                           Row{"not executable, then replaced", true, 0}}) {
        SCOPED_TRACE(row.name);
        BellServer s;
        ASSERT_NO_FATAL_FAILURE(s.Start());
        const std::vector<fs::path> folders{s.dir.Path() / "bin", s.dir.Path() / "lib"};
        for (const fs::path& folder : folders) fs::create_directory(folder);
        const fs::path player = folders[row.appearsIn] / "wekkary-bell";
        if (row.unusableFirst)
            std::ofstream(player) << "#!/bin/sh\n";
        CanberraSound sound(s.fallback.Bell(), Quick(),
                            QStringList{QString::fromStdString(folders[0].string()),
                                        QString::fromStdString(folders[1].string())});

        ExpectPacedFallbackRing(sound, s.fallback);
        EXPECT_TRUE(Onsets(s.server.Recording()).empty());

        fs::remove(player);
        fs::create_symlink(Player(), player);
        ExpectNextRingHeard(sound, s, 0);
    }
}

// A server that takes each sound and never ends it: the rest of the ring
// sounds the fallback bell; once it plays again, the next ring is heard.
TEST(CanberraSoundTest, AServerThatNeverEndsASoundLeavesTheRestToTheFallbackBell) {
    BellServer s;
    ASSERT_TRUE(s.server.Start(PulseServer::Sink::Stalled));
    CanberraSound sound(s.fallback.Bell(), Quick(milliseconds(1000)), PlayerFolders());

    // One safety timeout for the first beep, then the fallback's pace. A
    // player that waits out the timeout at every beep never falls back.
    ExpectPacedFallbackRing(sound, s.fallback);

    ASSERT_TRUE(s.server.Recover());
    ASSERT_TRUE(s.server.StartRecording());
    ExpectNextRingHeard(sound, s, 0);
}

// A null sink that nobody records from reports each play's end about 2 s after
// the sound: the ring keeps the sound's own pace all the same (the sound and
// a pause of 100 ms), one play after another.
TEST(CanberraSoundTest, TheRingsPaceDoesNotFollowTheServersLateReports) {
    BellServer s;
    ASSERT_NO_FATAL_FAILURE(s.StartWatched());
    CanberraSound sound(s.fallback.Bell(), Quick(), PlayerFolders());

    const auto start = Clock::now();
    std::vector<Clock::time_point> plays;
    Request(sound, 20);
    WaitFor(
        [&] {
            while (plays.size() < s.server.Plays()) plays.push_back(Clock::now());
            return plays.size() >= 20;
        },
        milliseconds(30000), milliseconds(10));
    ASSERT_EQ(plays.size(), 20u);
    const double seconds = std::chrono::duration<double>(plays.back() - start).count();
    // About 2.7 s; waiting for each report took about 40 s.
    EXPECT_LT(seconds, 8.0) << "20 plays took " << seconds << " s";
    milliseconds::rep shortest = 1000000;
    for (std::size_t i = 1; i < plays.size(); ++i)
        shortest =
            std::min(shortest, std::chrono::duration_cast<milliseconds>(plays[i] - plays[i - 1]).count());
    EXPECT_GE(shortest, ShortBellMs + 80) << "two plays closer than the sound and its pause";
    EXPECT_TRUE(RingOver(sound));
    EXPECT_EQ(s.server.Plays(), 20u);
    EXPECT_EQ(s.fallback.Count(), 0u);
}

// The system refuses the player (no descriptor left for its pipes): that
// ring sounds the fallback bell, paced, on the calling thread, and the next
// ring, once the player can be started, is heard.
TEST(CanberraSoundTest, APlayerTheSystemRefusesLeavesTheRingToTheFallbackBellAndTheNextRingTriesAgain) {
    BellServer s;
    ASSERT_NO_FATAL_FAILURE(s.Start());
    CanberraSound sound(s.fallback.Bell(), Quick(), PlayerFolders());
    {
        FewFreeDescriptors none(0);
        ExpectPacedFallbackRing(sound, s.fallback);
    }
    EXPECT_TRUE(Onsets(s.server.Recording()).empty());
    ExpectNextRingHeard(sound, s, 0);
}

}  // namespace
