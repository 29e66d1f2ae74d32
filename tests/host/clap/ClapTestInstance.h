#pragma once

#include "host/clap/ClapTestHost.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace brindlewood::quenchlet::test
{

/** Planar audio: one vector of samples per channel. */
using Channels = std::vector<std::vector<float>>;

/** One plug-in instance, created and initialised for the life of the object. */
class PluginInstance
{
public:
    /** Creates (on another thread if asked, as CLAP allows) and initialises (here, the main
        thread), telling the host while init runs. */
    PluginInstance (const ClapModule& module, TestHost& host, bool createOnAnotherThread = false);
    ~PluginInstance();
    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    /** True if create and init succeeded, and init made no call the host forbids during it
        (which a host built on the CLAP helper library treats as fatal). */
    bool isValid() const noexcept { return plugin != nullptr && isInitialised; }

    const clap_plugin_t* get() const noexcept { return plugin; }

    /** The plug-in's extension of that id, or nullptr. */
    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    const clap_plugin_params_t* params() const { return extension<clap_plugin_params_t> (CLAP_EXT_PARAMS); }

    /** Activates and starts processing. */
    bool activate (double sampleRate, uint32_t maxFrames);

    /** Stops processing and deactivates (if active). */
    void deactivate();

    /** Plain value of a parameter (NaN if the plug-in refuses). */
    double value (clap_id paramId) const;

    /** Every parameter's plain value, in the plug-in's order. */
    std::vector<double> allValues() const;

    /** Sets one parameter through params.flush (main thread while inactive, as CLAP asks). */
    void setParam (clap_id paramId, double plainValue);

    /** The plug-in's latency in samples. */
    uint32_t latency() const;

    /** Saves the state through a stream that takes at most chunkBytes per write. */
    bool saveState (std::string& bytes, std::size_t chunkBytes = 1 << 16) const;

    /** Loads state bytes through a stream that gives at most chunkBytes per read. */
    bool loadState (const std::string& bytes, std::size_t chunkBytes = 1 << 16) const;

    /** One process call on `frames` samples of input (output written to output); the host buffers
        are shared for input and output if inPlace. */
    clap_process_status process (const Channels& input, Channels& output, uint32_t start, uint32_t frames,
                                 const EventLists* events = nullptr, bool inPlace = false);

    /** Runs the whole input through the plug-in in blocks of blockSize; returns the output. */
    Channels render (const Channels& input, uint32_t blockSize, bool inPlace = false);

private:
    static constexpr std::size_t maxChannels = 8;

    const clap_plugin_t* plugin = nullptr;
    bool isInitialised = false;
    bool isActive = false;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    EventLists idleEvents;
};

/** A host's audio thread: processes blocks of noise on an active instance until destroyed, and
    hands parameter changes from the main thread to the plug-in with the next block (as CLAP
    wants them while the instance is active). */
class ProcessingThread
{
public:
    ProcessingThread (PluginInstance& instance, uint32_t blockSize);
    ~ProcessingThread();
    ProcessingThread (const ProcessingThread&) = delete;
    ProcessingThread& operator= (const ProcessingThread&) = delete;

    /** Queues a parameter change for the next block. Main thread. */
    void setParam (clap_id paramId, double plainValue);

    /** The host's view of a parameter: the last value it set or the plug-in reported in a block
        (NaN before either). Main thread. */
    double hostView (clap_id paramId);

    /** Blocks processed so far. */
    int blocks() const noexcept { return processed.load(); }

    /** True while every output sample so far was finite and every block succeeded. */
    bool allWell() const noexcept { return isWell.load(); }

private:
    void run (PluginInstance& instance, uint32_t blockSize);

    std::mutex pendingLock;
    std::vector<std::pair<clap_id, double>> pending;
    std::map<clap_id, double> seenByHost;
    std::atomic<bool> keepRunning { true };
    std::atomic<int> processed { 0 };
    std::atomic<bool> isWell { true };
    std::thread thread;
};

/** Calls the plug-in's on_main_thread if it asked for it since the last call, as a host's main
    loop does at each turn; true if it was called. */
bool runMainThreadCallback (const PluginInstance& instance, TestHost& host);

/** Runs the requested main-thread callback and the plug-in's timers as a host's main loop would
    until condition() holds or limit has passed, and returns condition(). JUCE's timers follow
    the wall clock, so a test that needs them to fire has to keep the loop going for a while. */
bool runTimersUntil (const PluginInstance& instance, TestHost& host, const std::function<bool()>& condition,
                     std::chrono::milliseconds limit = std::chrono::seconds (5));

/** One turn of a host's main loop: the requested main-thread callback, then the descriptors the
    plug-in registered: waits up to waitMs for any to be ready and calls on_fd for each ready one
    with what happened. Returns how many descriptors were dispatched. */
int pumpRegisteredFds (const PluginInstance& instance, TestHost& host, int waitMs = 5);

/** Index of the sample of largest magnitude in channel, from `from` on. */
std::size_t peakIndex (const std::vector<float>& channel, std::size_t from = 0);

/** Deterministic white noise in [-amplitude, amplitude], channels × frames. */
Channels makeNoise (std::size_t channels, std::size_t frames, float amplitude, uint32_t seed);

} // namespace brindlewood::quenchlet::test
