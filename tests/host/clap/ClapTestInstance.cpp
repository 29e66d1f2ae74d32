/*
 * Drives one plug-in instance through the CLAP C ABI for tests: creation and init, activation,
 * parameter flushes, state saved and loaded through byte streams that move a bounded number of
 * bytes per call, and process calls over vectors of float channels. ProcessingThread repeats
 * process calls on its own thread, feeding in queued parameter changes and recording the values
 * the plug-in pushes back. The free helpers serve pending main-thread callbacks, timers and
 * registered descriptors from the test's thread. makeNoise gives a fixed signal for a given seed.
 */
#include "host/clap/ClapTestInstance.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace brindlewood::quenchlet::test
{

namespace
{
    // Context for the stream callbacks of saveState and loadState: chunkBytes caps how many bytes
    // a single write or read may move.
    struct ByteSink
    {
        std::string* bytes;
        std::size_t chunkBytes;
    };

    struct ByteSource
    {
        const std::string* bytes;
        std::size_t position;
        std::size_t chunkBytes;
    };
} // namespace

PluginInstance::PluginInstance (const ClapModule& module, TestHost& host, bool createOnAnotherThread)
{
    // The host's own buffers are sized before any process call, so that a test counting the
    // allocations of a process call sees only the plug-in's.
    inputPointers.reserve (maxChannels);
    outputPointers.reserve (maxChannels);

    const auto* factory = module.factory();

    if (factory == nullptr)
        return;

    const auto create = [&] { plugin = factory->create_plugin (factory, host.get(), "com.brindlewood.quenchlet"); };

    if (createOnAnotherThread)
        std::thread (create).join();
    else
        create();

    if (plugin == nullptr)
        return;

    // The flag is held only for the duration of init, so timer and descriptor calls made there are
    // refused and recorded by the host.
    host.isPluginInitialising.store (true);
    const bool isInitOk = plugin->init (plugin);
    host.isPluginInitialising.store (false);
    // An init that succeeded but attempted a refused registration still counts as failed.
    // callsDuringInit belongs to the host, so entries left by earlier instances on the same host
    // count too.
    isInitialised = isInitOk && host.callsDuringInit.empty();
}

PluginInstance::~PluginInstance()
{
    if (plugin == nullptr)
        return;

    deactivate();
    plugin->destroy (plugin);
}

bool PluginInstance::activate (double sampleRate, uint32_t maxFrames)
{
    // Frame counts range from 1 to maxFrames, and processing is started at once, so process can be
    // called right after a true result.
    isActive = plugin->activate (plugin, sampleRate, 1, maxFrames);

    if (isActive)
        plugin->start_processing (plugin);

    return isActive;
}

void PluginInstance::deactivate()
{
    if (! isActive)
        return;

    // stop_processing comes before deactivate; clearing isActive makes a second call, or the
    // destructor's, do nothing.
    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    isActive = false;
}

double PluginInstance::value (clap_id paramId) const
{
    double result = std::numeric_limits<double>::quiet_NaN();

    // NaN marks a missing params extension or a failed get_value. Since NaN is unequal to itself,
    // an allValues vector holding one never compares equal.
    if (const auto* p = params(); p == nullptr || ! p->get_value (plugin, paramId, &result))
        return std::numeric_limits<double>::quiet_NaN();

    return result;
}

std::vector<double> PluginInstance::allValues() const
{
    std::vector<double> values;
    const auto* p = params();

    // Values come in parameter index order, skipping indices whose get_info fails; count is
    // queried again on each pass.
    for (uint32_t i = 0; p != nullptr && i < p->count (plugin); ++i)
    {
        clap_param_info_t info {};

        if (p->get_info (plugin, i, &info))
            values.push_back (value (info.id));
    }

    return values;
}

void PluginInstance::setParam (clap_id paramId, double plainValue)
{
    EventLists events;
    events.addParamValue (paramId, plainValue);
    // Flushes on the calling thread, outside process. Events the plug-in pushes back land in the
    // local list and are dropped.
    params()->flush (plugin, events.in(), events.out());
}

uint32_t PluginInstance::latency() const
{
    const auto* ext = extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
    return ext != nullptr ? ext->get (plugin) : 0;
}

bool PluginInstance::saveState (std::string& bytes, std::size_t chunkBytes) const
{
    const auto* state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    bytes.clear();
    ByteSink sink { &bytes, chunkBytes };
    clap_ostream_t stream {};
    stream.ctx = &sink;
    stream.write = [] (const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t
    {
        auto& target = *static_cast<ByteSink*> (s->ctx);
        // The plug-in must loop on short writes: with chunkBytes 17, a 40-byte save takes writes
        // of 17, 17 and 6.
        const auto count = std::min<uint64_t> (size, target.chunkBytes);
        target.bytes->append (static_cast<const char*> (buffer), static_cast<std::size_t> (count));
        return static_cast<int64_t> (count);
    };
    return state != nullptr && state->save (plugin, &stream);
}

bool PluginInstance::loadState (const std::string& bytes, std::size_t chunkBytes) const
{
    const auto* state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    ByteSource source { &bytes, 0, chunkBytes };
    clap_istream_t stream {};
    stream.ctx = &source;
    stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& from = *static_cast<ByteSource*> (s->ctx);
        // Taking the minimum with the bytes left makes the stream end with a 0 return: a 40-byte
        // state read in 17-byte pieces gives 17, 17, 6, then 0. position never exceeds the size,
        // so the subtraction cannot wrap.
        const auto count = std::min<uint64_t> ({ size, from.chunkBytes, from.bytes->size() - from.position });
        std::memcpy (buffer, from.bytes->data() + from.position, static_cast<std::size_t> (count));
        from.position += static_cast<std::size_t> (count);
        return static_cast<int64_t> (count);
    };
    return state != nullptr && state->load (plugin, &stream);
}

clap_process_status PluginInstance::process (const Channels& input, Channels& output, uint32_t start, uint32_t frames,
                                             const EventLists* events, bool inPlace)
{
    const auto channels = input.size();
    inputPointers.resize (channels);
    outputPointers.resize (channels);

    for (std::size_t ch = 0; ch < channels; ++ch)
    {
        outputPointers[ch] = output[ch].data() + start;

        // In place, the input slice is copied into the output first, and both pointer arrays then
        // name the same memory.
        if (inPlace)
        {
            std::copy_n (input[ch].data() + start, frames, outputPointers[ch]);
            inputPointers[ch] = outputPointers[ch];
        }
        else
        {
            // The plug-in only reads its inputs; the const_cast is the ABI's float** shape.
            inputPointers[ch] = const_cast<float*> (input[ch].data() + start);
        }
    }

    // There is one audio port each way, with constant mask and latency 0. output needs at least as
    // many channels as input, each covering start + frames.
    clap_audio_buffer_t inBuffer { inputPointers.data(), nullptr, static_cast<uint32_t> (channels), 0, 0 };
    clap_audio_buffer_t outBuffer { outputPointers.data(), nullptr, static_cast<uint32_t> (channels), 0, 0 };
    const EventLists& lists = events != nullptr ? *events : idleEvents;

    clap_process_t processData {};
    processData.steady_time = static_cast<int64_t> (start);
    processData.frames_count = frames;
    processData.transport = nullptr;
    processData.audio_inputs = &inBuffer;
    processData.audio_outputs = &outBuffer;
    processData.audio_inputs_count = 1;
    processData.audio_outputs_count = 1;
    processData.in_events = lists.in();
    processData.out_events = lists.out();
    return plugin->process (plugin, &processData);
}

Channels PluginInstance::render (const Channels& input, uint32_t blockSize, bool inPlace)
{
    // The output takes the first input channel's length for every channel and starts as silence.
    Channels output (input.size(), std::vector<float> (input.empty() ? 0 : input[0].size(), 0.0f));
    const auto total = input.empty() ? std::size_t { 0 } : input[0].size();

    for (std::size_t start = 0; start < total; start += blockSize)
    {
        // The last block is shorter when the length is not a multiple: 1000 frames at 512 give
        // blocks of 512 at 0 and 488 at 512.
        const auto frames = static_cast<uint32_t> (std::min<std::size_t> (blockSize, total - start));
        process (input, output, static_cast<uint32_t> (start), frames, nullptr, inPlace);
    }

    return output;
}

//==============================================================================
ProcessingThread::ProcessingThread (PluginInstance& instance, uint32_t blockSize)
    : thread ([this, &instance, blockSize] { run (instance, blockSize); })
{
}

ProcessingThread::~ProcessingThread()
{
    // Clearing the flag lets run leave its loop after the current block. join waits for that, so
    // the instance must outlive this object.
    keepRunning.store (false);
    thread.join();
}

void ProcessingThread::setParam (clap_id paramId, double plainValue)
{
    const std::lock_guard<std::mutex> lock (pendingLock);
    pending.emplace_back (paramId, plainValue);
    // The host's view changes at once, before the plug-in sees the value; values the plug-in
    // pushes from process overwrite it later.
    seenByHost[paramId] = plainValue;
}

double ProcessingThread::hostView (clap_id paramId)
{
    const std::lock_guard<std::mutex> lock (pendingLock);
    const auto found = seenByHost.find (paramId);
    return found != seenByHost.end() ? found->second : std::numeric_limits<double>::quiet_NaN();
}

void ProcessingThread::run (PluginInstance& instance, uint32_t blockSize)
{
    const auto input = makeNoise (2, blockSize, 0.25f, 5);
    Channels output (2, std::vector<float> (blockSize));

    while (keepRunning.load())
    {
        EventLists events;
        {
            // Pending changes move into this block's list under the lock, and process then runs
            // without the lock, so setParam never waits on a process call.
            const std::lock_guard<std::mutex> lock (pendingLock);

            for (const auto& [id, value] : pending)
                events.addParamValue (id, value);

            pending.clear();
        }

        // isWell is only ever cleared: a non-continue status or a non-finite sample in any block
        // marks the whole run as failed.
        if (instance.process (input, output, 0, blockSize, &events) != CLAP_PROCESS_CONTINUE)
            isWell.store (false);

        {
            const std::lock_guard<std::mutex> lock (pendingLock);

            for (const auto& event : events.pushed())
                if (event.type == CLAP_EVENT_PARAM_VALUE)
                    seenByHost[event.paramId] = event.value;
        }

        for (const auto& channel : output)
            for (const float sample : channel)
                if (! std::isfinite (sample))
                    isWell.store (false);

        ++processed;
        // Roughly real time for a 512-sample block at 48 kHz would be 10 ms; a little faster
        // keeps the test short without starving the main thread.
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}

//==============================================================================
bool runMainThreadCallback (const PluginInstance& instance, TestHost& host)
{
    // Taking the flag serves each pending request once; when none is pending, on_main_thread is
    // not called.
    if (! host.takeCallbackRequest())
        return false;

    instance.get()->on_main_thread (instance.get());
    return true;
}

bool runTimersUntil (const PluginInstance& instance, TestHost& host, const std::function<bool()>& condition,
                     std::chrono::milliseconds limit)
{
    const auto* timers = instance.extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
    const auto deadline = std::chrono::steady_clock::now() + limit;

    // Each pass fires every registered timer regardless of its period, without sleeping. With no
    // timer extension the loop never runs, and only the condition's current value is returned.
    while (! condition() && timers != nullptr && std::chrono::steady_clock::now() < deadline)
    {
        runMainThreadCallback (instance, host);

        for (const auto& timer : host.timers)
            timers->on_timer (instance.get(), timer.first);
    }

    return condition();
}

int pumpRegisteredFds (const PluginInstance& instance, TestHost& host, int waitMs)
{
    runMainThreadCallback (instance, host);
    const auto* fdSupport = instance.extension<clap_plugin_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);

    // A pending main-thread callback has already run; without the extension or any registered
    // descriptor, nothing is polled and 0 is returned.
    if (fdSupport == nullptr || host.fds.empty())
        return 0;

    // A copy: the plug-in may register or unregister descriptors from inside on_fd.
    std::vector<pollfd> watched;

    for (const auto& [fd, flags] : host.fds)
    {
        short events = 0;

        if ((flags & CLAP_POSIX_FD_READ) != 0)
            events |= POLLIN;

        if ((flags & CLAP_POSIX_FD_WRITE) != 0)
            events |= POLLOUT;

        watched.push_back ({ fd, events, 0 });
    }

    if (poll (watched.data(), watched.size(), waitMs) <= 0)
        return 0;

    int dispatched = 0;

    for (const auto& entry : watched)
    {
        clap_posix_fd_flags_t happened = 0;

        if ((entry.revents & POLLIN) != 0)
            happened |= CLAP_POSIX_FD_READ;

        if ((entry.revents & POLLOUT) != 0)
            happened |= CLAP_POSIX_FD_WRITE;

        if ((entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            happened |= CLAP_POSIX_FD_ERROR;

        // A descriptor unregistered by an earlier on_fd in this pass is skipped, because host.fds
        // is checked again for each entry.
        if (happened != 0 && host.fds.count (entry.fd) == 1)
        {
            fdSupport->on_fd (instance.get(), entry.fd, happened);
            ++dispatched;
        }
    }

    return dispatched;
}

std::size_t peakIndex (const std::vector<float>& channel, std::size_t from)
{
    std::size_t best = from;

    // Strict comparison keeps the earliest index on ties; a from at or past the end is returned
    // unchanged.
    for (std::size_t i = from; i < channel.size(); ++i)
        if (std::abs (channel[i]) > std::abs (channel[best]))
            best = i;

    return best;
}

Channels makeNoise (std::size_t channels, std::size_t frames, float amplitude, uint32_t seed)
{
    // xorshift32: fixed, platform-independent sequence.
    uint32_t state = seed == 0 ? 1u : seed;
    Channels result (channels, std::vector<float> (frames));
    constexpr float toUnit = 1.0f / 4294967296.0f;

    for (auto& channel : result)
    {
        for (auto& sample : channel)
        {
            // A zero state would stay zero under these shifts, which is why seed 0 becomes 1.
            // Channels continue one sequence, so each channel gets different noise.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // toUnit maps the state to [0, 1), then to about [-amplitude, amplitude]: a state of
            // 2^31 gives 0.5 and a sample of 0.
            sample = amplitude * (2.0f * static_cast<float> (state) * toUnit - 1.0f);
        }
    }

    return result;
}

} // namespace brindlewood::quenchlet::test
