# The Debian package (cpack -G DEB in the build folder): what cmake --install puts under
# /usr, its library dependencies found by dpkg-shlibdeps, and the scripts that make udev
# read the device rule when it arrives and when it goes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME r4m-t)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "R4M-T developers <r4m-t@r4mt.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tuning program for a six-channel car-audio DSP")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"R4M-T edits every output channel of the DSP over USB, a serial port or TCP:
a 31-band graphic or parametric equaliser, crossovers, delay, gain, phase,
mute and limiter, and the input mix, drawn as response curves whose bands
can be dragged. Presets are kept on the PC and in the device, and the
firmware is updated over USB. The interface is in Chinese or English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library scan finds: the window system's plugins of the toolkit, and the faces
# the skins' texts are drawn in (Liberation Sans; Noto CJK for the Chinese interface).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/debian/postinst ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
