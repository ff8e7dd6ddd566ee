# make deb: a Debian package of the six programs, the help file, the manual pages and kelvo's
# shell completion, built by CPack from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvo)
set(CPACK_PACKAGE_VENDOR "The Kelvo developers")
set(CPACK_PACKAGE_CONTACT "The Kelvo developers <kelvo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Kelvo! file cipher: reads and writes the DOS program's .klv containers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The Kelvo! DOS programs rebuilt for Linux: kelvo, a scriptable command line, and the
full-screen (kelvopro) and text-menu (kelvode, kelvoen, kelvode87, kelvoen87) editions.
They read and write the old containers byte for byte. The cipher is a legacy design kept
for old containers; it is not modern cryptography.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs link against, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
