# Writes a window's binding from its layout file, run as
#   cmake -DLAYOUT=<layout.json> -DCLASS=<form class> -DOUT_DIR=<dir> -P LayoutBinding.cmake
# with, optionally, -DFORM_INCLUDE_PREFIX=<dir/> and -DCOMPONENT_INCLUDE_PREFIX=<dir/>
# put before the form's and the components' header names in the includes.
# <OUT_DIR>/<CLASS>Binding.h, included inside the form's class body: the
# struct Ui, a typed member for every named component of the layout, held by
# the form as its private member ui (read from outside, by the tests, through
# Controls()), and a declaration for every handler its events name.
# <OUT_DIR>/<CLASS>Binding.cpp: BindLayout(), which sets each member of ui by
# the checked lookup Component<T>(name), and BindHandlers(), which adds every
# handler from a table of member-function pointers. A control or handler
# renamed in the layout then fails the build where the code uses the old name.

cmake_minimum_required(VERSION 3.19)  # string(JSON)

foreach(variable LAYOUT CLASS OUT_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "LayoutBinding.cmake: ${variable} not given")
  endif()
endforeach()

file(READ "${LAYOUT}" text)
get_filename_component(layout_name "${LAYOUT}" NAME)

function(fail what)
  message(FATAL_ERROR "${layout_name}: ${what}")
endfunction()

function(check_identifier value what)
  if(NOT value MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    fail("${what} \"${value}\" is no C++ name")
  endif()
endfunction()

string(JSON root_kind ERROR_VARIABLE error GET "${text}" kind)
if(error)
  fail("${error}")
endif()
if(NOT root_kind STREQUAL CLASS)
  fail("the root's kind is ${root_kind}, not ${CLASS}")
endif()

set(members "")        # "Kind;Name" pairs, in file order
set(member_names "")
set(handlers "")       # distinct handler names, in order of first use

# Appends the handler names of the node at the JSON path in ARGN.
function(collect_events)
  string(JSON event_count ERROR_VARIABLE no_events LENGTH "${text}" ${ARGN} events)
  if(no_events OR event_count EQUAL 0)
    return()
  endif()
  math(EXPR last "${event_count} - 1")
  foreach(i RANGE ${last})
    string(JSON event MEMBER "${text}" ${ARGN} events ${i})
    string(JSON handler GET "${text}" ${ARGN} events ${event})
    check_identifier("${handler}" "handler")
    if(NOT handler IN_LIST handlers)
      list(APPEND handlers "${handler}")
    endif()
  endforeach()
  set(handlers "${handlers}" PARENT_SCOPE)
endfunction()

# Walks the children of the node at the JSON path in ARGN, depth first.
function(collect_children)
  string(JSON child_count ERROR_VARIABLE no_children LENGTH "${text}" ${ARGN} children)
  if(no_children OR child_count EQUAL 0)
    return()
  endif()
  math(EXPR last "${child_count} - 1")
  foreach(i RANGE ${last})
    string(JSON kind GET "${text}" ${ARGN} children ${i} kind)
    string(JSON name GET "${text}" ${ARGN} children ${i} name)
    check_identifier("${kind}" "kind")
    check_identifier("${name}" "name")
    if(name IN_LIST member_names)
      fail("a component named ${name} already exists")
    endif()
    list(APPEND member_names "${name}")
    list(APPEND members "${kind}" "${name}")
    collect_events(${ARGN} children ${i})
    collect_children(${ARGN} children ${i})
  endforeach()
  set(members "${members}" PARENT_SCOPE)
  set(member_names "${member_names}" PARENT_SCOPE)
  set(handlers "${handlers}" PARENT_SCOPE)
endfunction()

collect_events()
collect_children()

set(origin "// Written by cmake/LayoutBinding.cmake from ${layout_name}; do not edit.\n")

# The header: the components' struct, the handler declarations and the
# private member ui, inside the class body.
set(header "${origin}// Included inside the class body of ${CLASS}.\n\npublic:\n")
string(APPEND header "    // The components the layout names, set once it has loaded.\n    struct Ui {\n")
set(kinds "")
list(LENGTH members member_words)
if(member_words GREATER 0)
  math(EXPR last "${member_words} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET members ${i} kind)
    list(GET members ${j} name)
    string(APPEND header "        ${kind}* ${name} = nullptr;\n")
    if(NOT kind IN_LIST kinds)
      list(APPEND kinds "${kind}")
    endif()
  endforeach()
endif()
string(APPEND header "    };\n    // What the layout made, for the tests that check it.\n")
string(APPEND header "    const Ui& Controls() const { return ui; }\n\n")
foreach(handler IN LISTS handlers)
  string(APPEND header "    void ${handler}(QObject* sender);\n")
endforeach()
string(APPEND header "\nprotected:\n    void BindLayout() override;\n    void BindHandlers() override;\n")
string(APPEND header "\nprivate:\n    Ui ui;\n")

# The source: the checked bind step and the handler table.
set(source "${origin}\n#include \"${FORM_INCLUDE_PREFIX}${CLASS}.h\"\n\n")
list(SORT kinds)
foreach(kind IN LISTS kinds)
  string(APPEND source "#include \"${COMPONENT_INCLUDE_PREFIX}${kind}.h\"\n")
endforeach()
string(APPEND source "\nvoid ${CLASS}::BindLayout() {\n")
if(member_words GREATER 0)
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET members ${i} kind)
    list(GET members ${j} name)
    string(APPEND source "    ui.${name} = &Component<${kind}>(\"${name}\");\n")
  endforeach()
endif()
string(APPEND source "}\n\nvoid ${CLASS}::BindHandlers() {\n")
list(LENGTH handlers handler_count)
if(handler_count GREATER 0)
  string(APPEND source "    static const HandlerBinding<${CLASS}> kHandlers[] = {\n")
  foreach(handler IN LISTS handlers)
    string(APPEND source "        {\"${handler}\", &${CLASS}::${handler}},\n")
  endforeach()
  string(APPEND source "    };\n    AddHandlers(kHandlers);\n")
endif()
string(APPEND source "}\n")

# Written only when changed, so an unchanged binding rebuilds nothing.
function(write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

file(MAKE_DIRECTORY "${OUT_DIR}")
write_if_changed("${OUT_DIR}/${CLASS}Binding.h" "${header}")
write_if_changed("${OUT_DIR}/${CLASS}Binding.cpp" "${source}")
