# Precompiled headers: nearly every file includes Qt's string and container headers, and
# every test file GoogleTest; parsing them once per target instead of once per file
# roughly halves a build from scratch (the test command builds three).
option(VARNOK_PCH "Precompile the headers nearly every file includes" ON)

set(VARNOK_PCH_HEADERS
  <QByteArray> <QDateTime> <QHash> <QList> <QObject> <QString> <QStringList> <QVariant>
  <algorithm> <functional> <memory> <vector>)

# _Extra: further headers for this target (GoogleTest for the test programs).
function(varnok_precompile target)
  if(VARNOK_PCH)
    target_precompile_headers(${target} PRIVATE ${VARNOK_PCH_HEADERS} ${ARGN})
  endif()
endfunction()
