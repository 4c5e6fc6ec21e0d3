# Where an installed program keeps its parts. The skins are compiled into the program,
# so the executable needs nothing beside it to find them; the rest is what the desktop
# and the system read: the menu entry, its icon, the metadata and the device rule.
include(GNUInstallDirs)

set(R4M_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
# udev reads rules under /usr/lib (or /lib), not under another prefix: the Debian
# package's prefix /usr puts the rule there.
set(R4M_UDEV_RULES_DIR lib/udev/rules.d CACHE PATH "Where the device rule is installed")

install(TARGETS r4m-t RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${R4M_PACKAGING_DIR}/desktop/r4m-t.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${R4M_PACKAGING_DIR}/desktop/example.r4mt.R4MT.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res/icons/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${R4M_PACKAGING_DIR}/udev/70-r4m-t.rules DESTINATION ${R4M_UDEV_RULES_DIR})

# The manual page and the package's own documents go in compressed, as Debian keeps them.
# The target r4m-t-docs makes them.
find_program(R4M_GZIP gzip REQUIRED)
set(r4m_gzipped "")
foreach(item "r4m-t.1|${CMAKE_INSTALL_MANDIR}/man1" "debian/changelog|${CMAKE_INSTALL_DOCDIR}")
    string(REPLACE "|" ";" item "${item}")
    list(GET item 0 source)
    list(GET item 1 destination)
    get_filename_component(name ${source} NAME)
    if(name STREQUAL "changelog")
        set(name changelog.Debian)
    endif()
    set(out ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
        COMMAND ${R4M_GZIP} -9n -c ${R4M_PACKAGING_DIR}/${source} > ${out}
        DEPENDS ${R4M_PACKAGING_DIR}/${source} VERBATIM)
    list(APPEND r4m_gzipped ${out})
    install(FILES ${out} DESTINATION ${destination})
endforeach()
add_custom_target(r4m-t-docs ALL DEPENDS ${r4m_gzipped})
install(FILES ${R4M_PACKAGING_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
