# Writes the launcher stub's SHA-256 into a header, so that the source carrying the stub changes
# whenever the stub does (compiler caches do not look into files the assembler includes).
file(SHA256 "${STUB}" hash)
file(CONFIGURE OUTPUT "${OUT}" CONTENT "#define OW_LAUNCHER_STUB_SHA256 \"${hash}\"\n" @ONLY)
