# The resource bundle: files under resources/ compiled into a small library of byte arrays
# (header "QuenchletResources.h", namespace QuenchletResources) that the modules link.
juce_add_binary_data(quenchlet_resources
    HEADER_NAME QuenchletResources.h
    NAMESPACE QuenchletResources
    SOURCES
        ${PROJECT_SOURCE_DIR}/resources/emblemark_v3_11.svg
        ${PROJECT_SOURCE_DIR}/resources/manifest.json
)
