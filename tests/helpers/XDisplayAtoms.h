#pragma once

struct _XDisplay;

namespace brindlewood::test
{

/** Prepares a bare X server (Xvfb, no window manager) for JUCE windows. JUCE 7 looks up the
    window-manager atoms (WM_PROTOCOLS, WM_STATE, _NET_WM_...) without creating them, and a
    real window then dies with BadAtom; this interns them and keeps a connection open so the
    server does not reset and drop them. Construct it before JUCE initialises; does nothing
    when DISPLAY is unset or the server cannot be reached. */
class XDisplayAtoms
{
public:
    XDisplayAtoms();
    ~XDisplayAtoms();

    /** True when an X server was reached and the atoms exist. */
    bool hasDisplay() const noexcept { return display != nullptr; }

    XDisplayAtoms (const XDisplayAtoms&) = delete;
    XDisplayAtoms& operator= (const XDisplayAtoms&) = delete;

private:
    _XDisplay* display = nullptr;
};

} // namespace brindlewood::test
