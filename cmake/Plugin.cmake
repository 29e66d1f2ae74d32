# The plug-in: JUCE's shared-code target compiles the JUCE modules once, together with the
# processor; the engine glue is a library of its own compiled against the same modules. The
# VST3 module, our CLAP module and the tests link the shared code.

juce_add_plugin(Quenchlet
    PRODUCT_NAME "Quenchlet"
    COMPANY_NAME "Brindlewood"
    BUNDLE_ID "com.brindlewood.quenchlet"
    PLUGIN_MANUFACTURER_CODE Bndw
    PLUGIN_CODE Qnch
    VERSION ${PROJECT_VERSION}
    FORMATS VST3
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx Dynamics
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_sources(Quenchlet PRIVATE
    ${PROJECT_SOURCE_DIR}/source/processor/ParameterLayout.cpp
    ${PROJECT_SOURCE_DIR}/source/processor/BufferLevels.cpp
    ${PROJECT_SOURCE_DIR}/source/processor/GainLinks.cpp
    ${PROJECT_SOURCE_DIR}/source/processor/AudioThreadHandshake.cpp
    ${PROJECT_SOURCE_DIR}/source/processor/QuenchletProcessor.cpp
    ${PROJECT_SOURCE_DIR}/source/processor/UndoHistoryReset.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/CorrectionCurveCover.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/CorrectionCurveRaster.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/CorrectionCurves.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/CorrectionSpectrumChart.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/EditorBindings.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/EditorCommands.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/EditorLanes.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/EditorPopups.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/EditorStatus.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/EditorSupport.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/ProductInfo.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/StillLayerCache.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/QuenchletEditor.cpp
    ${PROJECT_SOURCE_DIR}/source/editor/XmlNesting.cpp
)

quenchlet_layer_includes(Quenchlet PUBLIC processor editor)

target_compile_definitions(Quenchlet PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1)

target_link_libraries(Quenchlet
    PRIVATE
        juce::juce_audio_utils
        juce::juce_gui_extra
    PUBLIC
        quenchlet_engine_host
        # The editor is built from the UI kit; the kit's own references into the JUCE modules
        # resolve against the shared code again (the kit declares that side of the cycle).
        quenchlet_ui_pro
        quenchlet_resources
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

quenchlet_warnings(Quenchlet)

# Lets a library of ours compile against the JUCE module headers with exactly the definitions and
# flags the shared code compiles the modules with, so both sides agree on every JUCE type, but
# without the shared code's include roots (the processor's and the layers below it): the library
# sees only the roots it is given with quenchlet_layer_includes. The module object code comes from
# the shared code, which every program using the library links.
function(quenchlet_compile_against_juce target)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:juce::juce_audio_processors,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Quenchlet,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)
    quenchlet_warnings(${target})
endfunction()

# The glue between the engine and the parameter tree (engine/host); the shared code links it.
add_library(quenchlet_engine_host STATIC
    ${PROJECT_SOURCE_DIR}/source/engine/host/EngineHost.cpp
    ${PROJECT_SOURCE_DIR}/source/engine/host/SettingsGather.cpp
    ${PROJECT_SOURCE_DIR}/source/engine/host/StateApply.cpp
)
quenchlet_layer_includes(quenchlet_engine_host PUBLIC engine/host)
target_link_libraries(quenchlet_engine_host PUBLIC quenchlet_engine)
quenchlet_compile_against_juce(quenchlet_engine_host)

# A symbol missing from the module must fail the link, not the host that loads it.
target_link_options(Quenchlet_VST3 PRIVATE "-Wl,--no-undefined")

# Lets a test program or our CLAP module use the shared code: the module headers, and the
# definitions they were compiled with.
function(quenchlet_link_shared_code target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Quenchlet,INCLUDE_DIRECTORIES>)
    target_link_libraries(${target} PRIVATE Quenchlet)
endfunction()

include(${PROJECT_SOURCE_DIR}/cmake/Clap.cmake)
