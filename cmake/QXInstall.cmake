# Installation and the package config, so that an application outside the tree can
#   find_package(QX) and link QX::qx221wa.
include(CMakePackageConfigHelpers)

install(TARGETS vtools pm qx221wa qxrc qxrc-preview EXPORT QXTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The platform's system profile lives beside libpm.so.
install(FILES ${CMAKE_SOURCE_DIR}/platform/shell/pm-system.ini DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The display module goes beside libpm, where the platform looks for it.
if(TARGET pm_sdl)
  install(TARGETS pm_sdl LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/toolslib/include/ ${CMAKE_SOURCE_DIR}/platform/include/
                  ${CMAKE_SOURCE_DIR}/lib/include/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT QXTargets NAMESPACE QX:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QX)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/QXConfig.cmake.in
  ${CMAKE_BINARY_DIR}/QXConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QX)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/QXConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/QXConfig.cmake ${CMAKE_BINARY_DIR}/QXConfigVersion.cmake
        ${CMAKE_SOURCE_DIR}/cmake/QXResources.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QX)
