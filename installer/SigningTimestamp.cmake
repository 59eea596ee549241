# The TIMESTAMP argument of make_package.sh, KADO_SIGN_TIMESTAMP, from the signing options.
# A signature without a timestamp ends with its certificate, and Windows then no longer
# starts the uiAccess Kado, at every logon: a signed build names a time-stamp authority,
# or says by name that it is a test build. The signing check also runs this file as a
# script (cmake -D... -P).
set(KADO_SIGN_TIMESTAMP "")
if(KADO_SIGN_CERT)
  if(KADO_SIGN_TIMESTAMP_URL AND KADO_SIGN_WITHOUT_TIMESTAMP)
    message(FATAL_ERROR "KADO_SIGN_TIMESTAMP_URL and KADO_SIGN_WITHOUT_TIMESTAMP contradict each other: give one")
  elseif(KADO_SIGN_TIMESTAMP_URL)
    set(KADO_SIGN_TIMESTAMP "${KADO_SIGN_TIMESTAMP_URL}")
  elseif(KADO_SIGN_WITHOUT_TIMESTAMP)
    set(KADO_SIGN_TIMESTAMP --no-timestamp)
  else()
    message(FATAL_ERROR "Signing (KADO_SIGN_CERT) needs a time-stamp authority, "
      "KADO_SIGN_TIMESTAMP_URL (an RFC 3161 URL): without one the signatures end with the "
      "certificate and Windows no longer starts Kado. A test build says "
      "KADO_SIGN_WITHOUT_TIMESTAMP=ON.")
  endif()
endif()
