# cmake --install BUILD --prefix P: the programs in P/bin, the control
# libraries and the control runtime they and pagehost link in P/lib. Each
# finds the runtime through a run path relative to itself, so the tree works
# wherever it is put, without LD_LIBRARY_PATH. The programs read no files of
# their own beside them: the configuration and language files belong to the
# SCADA installation (the Windows folder of the prefix), the registry file to
# the user (~/.config/vexora/controls.reg).
set(vx_installed_programs Horaxis pagehost mkdemo vxdsp-window)
set(vx_installed_libraries controlrt Dialvo Mixora)
foreach(target ${vx_installed_programs})
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
    install(TARGETS ${target} RUNTIME DESTINATION bin)
  endif()
endforeach()
foreach(target ${vx_installed_libraries})
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION lib)
  endif()
endforeach()
