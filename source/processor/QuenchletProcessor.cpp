/*
 * Runs the plug-in's audio around an EngineHost. prepareToPlay sizes and prepares the engine. Each
 * processBlock or processBlockBypassed call goes through runBlock, which measures input and output
 * RMS, hands the buffer to the engine when prepared, and smooths a CPU-load figure into relaxed
 * atomics that the editor polls. A 50 ms message-thread timer mirrors linked gains, retries a host
 * state that could not be applied at once, and pushes latency changes to the host. State loads
 * suspend processing and wait on blocksInFlight, the counter runBlock raises and lowers around
 * every block, so the engine is loaded only after that wait reports no block running.
 */
#include "processor/QuenchletProcessor.h"

#include "editor/QuenchletEditor.h"
#include "processor/AudioThreadHandshake.h"
#include "processor/BufferLevels.h"
#include "processor/ParameterLayout.h"

#include <algorithm>
#include <chrono>

namespace brindlewood::quenchlet
{

namespace
{
// Passed to the UndoManager constructor as the maximum number of units it keeps and the minimum
// number of transactions it keeps regardless of that limit.
constexpr int undoMaxUnits = 30000;
constexpr int undoMinTransactions = 30;
constexpr int timerIntervalMs = 50;

constexpr double millisecondsPerSecond = 1000.0;
constexpr double nanosecondsPerMillisecond = 1.0e6;
constexpr double percent = 100.0;
// Each timed block moves the average a fifth of the way toward the new reading: an average of 10 %
// and a reading of 60 % give 10 + (60 - 10) * 0.2 = 20 %.
constexpr float cpuSmoothing = 0.2f;
constexpr float maxCpuPercent = 100.0f;

constexpr auto relaxed = std::memory_order_relaxed;
} // namespace

// The initialiser order follows the member order in the header: parameters takes the undo
// manager's address, and engineHost and gainLinks take the finished parameter tree, so undoManager
// and parameters must be built first.
QuenchletProcessor::QuenchletProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      undoManager (undoMaxUnits, undoMinTransactions),
      parameters (*this, &undoManager, "QuenchletState", createParameterLayout()),
      engineHost (parameters),
      gainLinks (parameters)
{
    // The level arrays have no initialiser in the class, so they are filled with the floor here
    // before the editor or the timer can read them.
    for (auto& level : inputLevelDb)
        level.store (levelFloorDb, relaxed);
    for (auto& level : outputLevelDb)
        level.store (levelFloorDb, relaxed);

    // Only the linked-gain parameters are observed; parameterChanged forwards each of their moves
    // to gainLinks, and the timer mirrors it later.
    for (const auto* id : GainLinks::watchedParameterIds)
        parameters.addParameterListener (id, this);

    // When no MessageManager exists yet, runTimerOnMessageThread returns without starting the
    // timer.
    runTimerOnMessageThread (true);
}

QuenchletProcessor::~QuenchletProcessor()
{
    // Listeners are removed before any member is destroyed, so no parameter change can reach
    // gainLinks during teardown.
    for (const auto* id : GainLinks::watchedParameterIds)
        parameters.removeParameterListener (id, this);

    runTimerOnMessageThread (false);
}

// Starts or stops this object's timer from any thread by running the call on the message thread.
// It does nothing when no MessageManager exists.
void QuenchletProcessor::runTimerOnMessageThread (bool shouldRun)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr)
        return;

    // A thread holding the message manager lock may start and stop timers itself; waiting for
    // the message thread then would deadlock (plug-in clients destroy instances under that lock).
    if (messageManager->isThisTheMessageThread() || messageManager->currentThreadHasLockedMessageManager())
    {
        if (shouldRun)
            startTimer (timerIntervalMs);
        else
            stopTimer();
        return;
    }

    // Lives on the calling thread's stack, which holds because callFunctionOnMessageThread blocks
    // until the lambda has returned.
    struct Request
    {
        QuenchletProcessor* processor;
        bool shouldRun;
    };
    Request request { this, shouldRun };

    // Runs on the message thread while this thread waits.
    messageManager->callFunctionOnMessageThread ([] (void* data) -> void*
                                                 {
                                                     auto& r = *static_cast<Request*> (data);
                                                     if (r.shouldRun)
                                                         r.processor->startTimer (timerIntervalMs);
                                                     else
                                                         r.processor->stopTimer();
                                                     return nullptr;
                                                 },
                                                 &request);
}

//==============================================================================
bool QuenchletProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Exactly one main input and one main output bus are accepted; sidechains or extra outputs are
    // refused.
    if (layouts.inputBuses.size() > 1 || layouts.outputBuses.size() > 1)
        return false;

    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();
    // The input and output must match, so mono-in/stereo-out layouts are refused, mirroring the
    // widthsFit check in prepareToPlay.
    if (input.isDisabled() || output.isDisabled() || input != output)
        return false;

    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

void QuenchletProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Clears a suspension left by an earlier failed prepare; the failure branch below suspends
    // again if this prepare also fails.
    suspendProcessing (false);
    outputIsMono.store (getTotalNumOutputChannels() < 2, relaxed);
    isPrepared.store (false, relaxed);
    // preparedMaxBlock stays 0 until the engine accepts the settings, and runBlock treats 0 as
    // unprepared. The engine block keeps the host's figure only inside 1..maxEngineBlock: an
    // announced 0 or a figure above the limit becomes maxEngineBlock.
    preparedMaxBlock = 0;

    // Hosts may announce (and send) blocks longer than the engine's largest slice; the engine
    // host slices them, so the engine is prepared for at most that slice.
    const auto engineBlock = (maximumExpectedSamplesPerBlock >= 1 && maximumExpectedSamplesPerBlock <= EngineHost::maxEngineBlock)
                                 ? maximumExpectedSamplesPerBlock
                                 : EngineHost::maxEngineBlock;

    const auto channels = getTotalNumInputChannels();
    // Repeats the layout rule at prepare time because a host may prepare with channel counts that
    // isBusesLayoutSupported never saw.
    const bool widthsFit = channels == getTotalNumOutputChannels() && (channels == 1 || channels == 2);

    // Releasing first means a re-prepare always starts from an empty engine, and a failed prepare
    // leaves nothing half-built running.
    engineHost.release();
    if (widthsFit && engineHost.prepare (sampleRate, engineBlock, channels))
    {
        isPrepared.store (true, relaxed);
        preparedMaxBlock = engineBlock;
        // A fresh engine starts with zeroed load and floor meters, so the editor does not show
        // values from the previous configuration.
        cpuLoadPercent.store (0.0f, relaxed);
        for (auto& level : inputLevelDb)
            level.store (levelFloorDb, relaxed);
        for (auto& level : outputLevelDb)
            level.store (levelFloorDb, relaxed);
        engineLatencySamples.store (engineHost.getLatencySamples(), relaxed);
    }
    else
    {
        // An unprepared instance reports no latency and stays suspended until a later
        // prepareToPlay succeeds.
        engineLatencySamples.store (0, relaxed);
        suspendProcessing (true);
    }

    // Hosts read the latency right after preparing; the timer would be too late.
    reportLatencyIfChanged();
}

// Mirrors the failure branch of prepareToPlay except that it does not suspend; runBlock still sees
// isPrepared false and outputs silence.
void QuenchletProcessor::releaseResources()
{
    engineHost.release();
    preparedMaxBlock = 0;
    isPrepared.store (false, relaxed);
    engineLatencySamples.store (0, relaxed);
    for (auto& level : inputLevelDb)
        level.store (levelFloorDb, relaxed);
    for (auto& level : outputLevelDb)
        level.store (levelFloorDb, relaxed);
}

// The engine latency may change on reset. Only the message thread reports it at once; on other
// threads the timer picks up the stored value.
void QuenchletProcessor::reset()
{
    engineHost.reset();
    engineLatencySamples.store (engineHost.getLatencySamples(), relaxed);
    if (juce::MessageManager::existsAndIsCurrentThread())
        reportLatencyIfChanged();
}

//==============================================================================
void QuenchletProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    runBlock (buffer, midi, false);
}

void QuenchletProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The engine's bypass path delays the input by the engine latency, so a host-bypassed
    // instance stays aligned with the latency the host compensates for.
    runBlock (buffer, midi, true);
}

// Shared body of both process calls; hostBypassed selects the engine's delayed pass-through.
void QuenchletProcessor::runBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool hostBypassed) noexcept
{
    // Sequentially consistent, unlike the meters, because tryLoadState decides from this count
    // whether the engine may be touched.
    blocksInFlight.fetch_add (1);
    // The detectors' slow averages decay towards zero in silence; denormals there would cost
    // far more than the signal path itself on many CPUs.
    const juce::ScopedNoDenormals noDenormals;

    const auto samples = buffer.getNumSamples();
    const auto sampleRate = getSampleRate();
    // Block duration used as the CPU-load denominator: 480 samples at 48000 Hz give 10 ms. An
    // unknown sample rate yields 0, which skips the load update.
    const double blockMs = sampleRate > 0.0 ? samples * millisecondsPerSecond / sampleRate : 0.0;
    const auto start = std::chrono::steady_clock::now();

    // The plug-in neither accepts nor produces MIDI, so any incoming events are dropped.
    midi.clear();

    const auto inputLevel0 = rmsLevelDb (buffer, 0);
    inputLevelDb[0].store (inputLevel0, relaxed);
    // For a mono buffer, the right meter repeats the left reading.
    inputLevelDb[1].store (buffer.getNumChannels() >= 2 ? rmsLevelDb (buffer, 1) : inputLevel0, relaxed);

    const auto inputChannels = getTotalNumInputChannels();
    // preparedMaxBlock > 0 and the channel check guard against a host that calls before, or
    // differently from, its last prepare.
    if (isPrepared.load (relaxed) && preparedMaxBlock > 0 && inputChannels == getTotalNumOutputChannels())
    {
        engineHost.process (buffer, hostBypassed);
        engineLatencySamples.store (engineHost.getLatencySamples(), relaxed);
    }
    else if (hostBypassed)
    {
        // Nothing prepared means nothing reported: a bypassed block passes through undelayed.
        for (int channel = inputChannels; channel < buffer.getNumChannels(); ++channel)
            buffer.clear (channel, 0, samples);
    }
    else
    {
        // Unprepared and not bypassed: the output is silence.
        buffer.clear();
    }

    const auto outputLevel0 = rmsLevelDb (buffer, 0);
    outputLevelDb[0].store (outputLevel0, relaxed);
    outputLevelDb[1].store (buffer.getNumChannels() >= 2 ? rmsLevelDb (buffer, 1) : outputLevel0, relaxed);
    // Recomputed per block from the actual output, replacing the channel-count guess set in
    // prepareToPlay.
    outputIsMono.store (channelsIdentical (buffer), relaxed);

    if (blockMs > 0.0)
    {
        const auto elapsedNs = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
        // Share of the block's duration spent here, clamped to 0..100: 2 ms of work for a 10 ms
        // block gives 20 %.
        const auto loadPercent = (float) std::clamp (elapsedNs / nanosecondsPerMillisecond * percent / blockMs, 0.0, (double) maxCpuPercent);
        const auto smoothed = cpuLoadPercent.load (relaxed);
        cpuLoadPercent.store (smoothed + (loadPercent - smoothed) * cpuSmoothing, relaxed);
    }

    blocksInFlight.fetch_sub (1);
}

//==============================================================================
juce::String QuenchletProcessor::getHostName() const
{
    // A name set by the client wins; otherwise JUCE's detected host description is used.
    return hostName.isNotEmpty() ? hostName : juce::PluginHostType().getHostDescription();
}

juce::String QuenchletProcessor::getPluginFormatName() const
{
    if (pluginFormatName.isNotEmpty())
        return pluginFormatName;

    switch (wrapperType)
    {
        case wrapperType_VST:         return "VST";
        case wrapperType_VST3:        return "VST3";
        case wrapperType_AudioUnit:   return "AU";
        case wrapperType_AudioUnitv3: return "AUv3";
        case wrapperType_AAX:         return "AAX";
        case wrapperType_Standalone:  return "Standalone";
        case wrapperType_Unity:       return "Unity";
        case wrapperType_LV2:         return "LV2";
        // Undefined and any wrapper type not listed map to "Unknown".
        case wrapperType_Undefined:
        default:                      return "Unknown";
    }
}

juce::AudioProcessorEditor* QuenchletProcessor::createEditor()
{
    return new QuenchletEditor (*this);
}

void QuenchletProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    {
        // While a host-set state waits for the timer, that text is returned instead of the
        // engine's current state, so a save right after a deferred load does not return the old
        // values.
        const juce::ScopedLock lock (pendingStateLock);
        if (hasPendingState)
        {
            // The host set this state last; it is what the parameters will hold once applied.
            destData = pendingState;
            return;
        }
    }

    engineHost.saveState (destData);
}

void QuenchletProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock lock (pendingStateLock);

    // A state the engine host rejects is dropped here, and any earlier pending state stays queued.
    if (! EngineHost::isAcceptableState (data, sizeInBytes))
        return;

    // A successful load supersedes any older pending text, which is therefore discarded.
    if (tryLoadState (data, sizeInBytes))
    {
        hasPendingState = false;
        pendingState.reset();
        return;
    }

    // The audio thread did not leave its block in time: keep the text for the next timer tick.
    pendingState.replaceAll (data, (size_t) sizeInBytes);
    hasPendingState = true;
}

bool QuenchletProcessor::tryLoadState (const void* data, int sizeInBytes)
{
    const bool wasSuspended = isSuspended();
    const bool wasPrepared = isPrepared.load (relaxed);
    suspendProcessing (true);
    // restore is dismissed only after the final suspendProcessing call, so the early return below
    // leaves it armed with wasSuspended.
    ScopedSuspendRestore restore (*this, wasSuspended);

    // If a block is still running, nothing is loaded and false makes the caller keep the data as
    // pending.
    if (! waitUntilNoBlockInFlight (blocksInFlight))
        return false;

    bool isLoaded = false;
    {
        // The load sets every parameter to its saved value, linked gains included: the links
        // act only on a gain that moves afterwards.
        const GainLinks::ScopedIgnore ignore (gainLinks);
        isLoaded = engineHost.loadState (data, sizeInBytes);
    }

    if (isLoaded)
    {
        // Drops gain moves noted during the load, so the next timer tick does not mirror values
        // the state itself set.
        gainLinks.forgetNotedChanges();
        engineLatencySamples.store (engineHost.getLatencySamples(), relaxed);
        reportLatencyIfChanged();
        // A session the host opens starts with nothing to undo.
        undoHistoryReset.stateLoaded();
    }

    // Stays suspended when processing was already suspended or the engine was never prepared:
    // loading state into an unprepared instance does not resume audio.
    suspendProcessing (wasSuspended || ! wasPrepared);
    restore.dismiss();
    // True means the data was handled, even when loadState rejected it; such data is not retried.
    return true;
}

//==============================================================================
void QuenchletProcessor::timerCallback()
{
    // Linked gains are mirrored before a pending load, so a load in the same tick overwrites them
    // and then clears the noted changes.
    gainLinks.apply();

    {
        // The lock is held through tryLoadState, so a setStateInformation on another thread waits
        // and cannot interleave with this retry.
        const juce::ScopedLock lock (pendingStateLock);
        if (hasPendingState && tryLoadState (pendingState.getData(), (int) pendingState.getSize()))
        {
            hasPendingState = false;
            pendingState.reset();
        }
    }

    reportLatencyIfChanged();
}

void QuenchletProcessor::reportLatencyIfChanged()
{
    // Plug-in clients may prepare or load state on a host thread while the timer runs on the
    // message thread.
    const juce::ScopedLock lock (latencyReportLock);
    const auto latency = engineLatencySamples.load (relaxed);
    // setLatencySamples is called only on a real change, so the host is not told to recompensate
    // every 50 ms.
    if (latency != reportedLatencySamples)
    {
        setLatencySamples (latency);
        reportedLatencySamples = latency;
    }
}

//==============================================================================
void QuenchletProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    gainLinks.noteChange (parameterID, newValue);
}

//==============================================================================
float QuenchletProcessor::getCpuLoadPercent() const noexcept
{
    return cpuLoadPercent.load (relaxed);
}

float QuenchletProcessor::getInputLevelDb (int channel) const noexcept
{
    // Channel 1 reads the right meter; 0 and any other value, negatives included, read the left.
    return inputLevelDb[channel == 1 ? 1 : 0].load (relaxed);
}

float QuenchletProcessor::getOutputLevelDb (int channel) const noexcept
{
    return outputLevelDb[channel == 1 ? 1 : 0].load (relaxed);
}

bool QuenchletProcessor::isOutputMono() const noexcept
{
    return outputIsMono.load (relaxed);
}

CorrectionSnapshot& QuenchletProcessor::getCorrectionSnapshot (CorrectionSnapshot& snapshot) const noexcept
{
    return engineHost.readCorrectionSnapshot (snapshot);
}

} // namespace brindlewood::quenchlet

// The plug-in client takes ownership of the returned processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new brindlewood::quenchlet::QuenchletProcessor();
}
