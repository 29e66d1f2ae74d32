#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Stand-ins for desktop programs (xdg-open, zenity) in tests: small scripts in a temporary
// folder put first on PATH, which record how they were started. Restores PATH when destroyed.
namespace brindlewood::test
{

class StubPrograms
{
public:
    StubPrograms()
        : folder (juce::File::createTempFile ("stub-programs")), oldPath (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
    {
        folder.createDirectory();
        ::setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~StubPrograms()
    {
        ::setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    /** Writes an executable script `name` whose body runs after a line that records, in
        <name>.args, the argument count, every argument on its own line, the working folder and
        the name of the process that started it. */
    void add (const juce::String& name, const juce::String& body = {}) const
    {
        const auto script = folder.getChildFile (name);
        script.replaceWithText ("#!/bin/sh\n"
                                "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; "
                                "cat /proc/$PPID/comm; } > '" + recordOf (name).getFullPathName() + ".tmp'\n"
                                "mv '" + recordOf (name).getFullPathName() + ".tmp' '" + recordOf (name).getFullPathName() + "'\n"
                                + body + "\n",
                                false, false, "\n");
        script.setExecutePermission (true);
    }

    /** The record file of a stub: empty until the stub has run. */
    juce::File recordOf (const juce::String& name) const { return folder.getChildFile (name + ".args"); }

    /** The recorded lines: argument count, arguments, working folder, parent process name. */
    juce::StringArray recordedLines (const juce::String& name) const
    {
        return juce::StringArray::fromLines (recordOf (name).loadFileAsString().trimEnd());
    }

    /** A scratch folder that lives as long as the stubs. */
    juce::File scratch() const
    {
        const auto dir = folder.getChildFile ("scratch");
        dir.createDirectory();
        return dir;
    }

private:
    juce::File folder;
    juce::String oldPath;
};

} // namespace brindlewood::test
