; Inline codes and embedded commands, read while a line is drawn.
;
; InterpretInlineCode and RunEmbeddedCommand are entered with si just after the tilde (or the
; "~/") and return to LineRenderer with si after what they consumed: CF set when the code takes no
; column (the renderer takes the next byte for the same cell), CF clear with al = '~' when a
; tilde is to be placed. A command that takes control does not return at all.

InterpretInlineCode:
        mov al, [si]
        cmp al, '~'
        je .escaped
        cmp al, '{'
        je GoesOn                       ; the brace is read next as a character
        cmp al, '/'
        je InlineCommand
        cmp al, '#'
        je InlineLabel
        call HexValue
        jnc PlaceTilde
        call ParseColourCode            ; a lone hex digit is read next as a character
        stc
        ret
.escaped:
        inc si
PlaceTilde:
        mov al, '~'
        clc
        ret
InlineLabel:
        inc si                          ; the name byte goes too, whatever it is
        inc si
GoesOn:
        stc
        ret
InlineCommand:
        inc si

; The command letter at si. Requests, modes and text changes let the line go on; U, D, T, X and
; the search take control. They let the line go on instead in these cases alone (as the C++
; viewer's render/embedded_commands.h lists them): U at TopLine 0 and D when LineDown cannot
; move, and every takeover once the restart watch has found the chain to come round.
RunEmbeddedCommand:
        lodsb
        cmp al, '0'
        jb .setters
        cmp al, '9'
        ja .setters
        mov [PendingLabel], al
        stc
        ret
.setters:
        mov di, SetterTable
.setter:
        cmp al, [di]
        je .set
        add di, 3
        cmp di, SetterTable + SetterTableSize
        jb .setter
        cmp al, 'U'
        je CommandUp
        cmp al, 'D'
        je CommandDown
        cmp al, 'T'
        je CommandTop
        cmp al, 'W'
        je CommandWait
        cmp al, 'X'
        je CommandRun
        cmp al, 'H'
        je CommandTitle
        cmp al, 'F'
        je CommandFooter
        cmp al, '{'
        je CommandSearch
        stc
        ret
.set:
        mov bl, [di + 1]
        mov bh, FlagPage >> 8
        mov al, [di + 2]
        mov [bx], al
        stc
        ret

; al: CF set and al = the value for a hex digit, else CF clear.
HexValue:
        cmp al, 'a'
        jb .folded
        sub al, 20h
.folded:
        sub al, '0'
        cmp al, 10
        jb .done
        sub al, 'A' - '0' - 10
        cmp al, 10
        jb .not
        cmp al, 16
.done:
        ret
.not:
        clc
        ret

; Two hex digits at si: consumed, and CurrentAttribute set from them. Otherwise nothing.
ParseColourCode:
        mov al, [si]
        call HexValue
        jnc .done
        mov ah, al
        mov al, [si + 1]
        call HexValue
        jnc .done
        mov cl, 4
        shl ah, cl
        or al, ah
        mov [CurrentAttribute], al
        inc si
        inc si
.done:
        ret

ApplyLeadingColour:
        mov si, TextStart
        cmp byte [si], '~'
        jne ParseColourCode.done
        inc si
        jmp ParseColourCode

; Letter, low byte of the flag's offset, value. .set supplies the high byte, FlagPage, so the
; assembler refuses a flag that lies anywhere else.
%macro setter 3
%if (%2 & 0FF00h) <> FlagPage
%error flag %2 does not lie in FlagPage
%endif
        db %1, %2 & 0FFh, %3
%endmacro
SetterTable:
        setter 'S', AutoScrollRequest, ScrollDownRequest
        setter 'B', AutoScrollRequest, ScrollUpRequest
        setter 'Z', AutoScrollRequest, GoToTopRequest
        setter 'Q', QuitRequest, FlagOn
        setter 'O', HiddenText, FlagOn
        setter 'N', HiddenText, 0
        setter 'P', KeyboardLock, 1
        setter 'R', KeyboardLock, 0
SetterTableSize equ $ - SetterTable

CommandUp:
        cmp word [TopLine], 0
        jle GoesOn
        call Takeover
        jc GoesOn
        call LineUp
        jmp FullRedraw

CommandDown:
        mov ax, [LineTableCount]
        sub ax, 24
        cmp [TopLine], ax
        jge GoesOn
        call Takeover
        jc GoesOn
        call LineDown
        jmp FullRedraw

CommandTop:
        call Takeover
        jc GoesOn
        jmp GoToTop

CommandWait:
        call DropKeys
        xor ah, ah
        int 16h
        cmp al, 1Bh
        je ExitViewer
        stc
        ret

; Empties the keyboard buffer. The keyboard is looked at, so the restart watch starts afresh.
DropKeys:
        mov word [RestartPeriod], 0
        mov ah, 01h
        int 16h
        jz .done
        xor ah, ah
        int 16h
        jmp DropKeys
.done:
        ret

; The key after the command does not start a new watch (command.asm), so an X that the redraw
; from the top shows again is found to come round and passed over.
CommandRun:
        call Takeover
        jc .skip
        call RunCommand
        jmp GoToTop
.skip:
        cmp byte [si], '{'
        jne GoesOn
        inc si
        call SkipArgument
        stc
        ret

CommandTitle:
        mov di, TitleField
        mov cx, 81
        mov bx, DrawTitleBar
        jmp Braced
CommandFooter:
        mov di, StatusTemplate
        mov cx, 63
        mov bx, DrawStatusLine
; Fills the cx bytes at di with spaces; with a '{' next, copies the argument over them and calls
; bx to show it. Without one, the byte after the letter is dropped.
Braced:
        push di
        push cx
        mov al, ' '
        rep stosb
        pop cx
        pop di
        lodsb
        cmp al, '{'
        jne GoesOn
        call CopyArgument
        push si
        call bx
        pop si
        stc
        ret

; Copies the argument at si to di, at most cx bytes, up to the '}' or CR that ends it (consumed,
; not copied); the bytes beyond cx are consumed and dropped. Returns cx = the room left.
CopyArgument:
        jcxz SkipArgument
        call ArgumentByte
        je ArgumentEnd
        stosb
        dec cx
        jmp CopyArgument
SkipArgument:
        call ArgumentByte
        jne SkipArgument
ArgumentEnd:
        ret
ArgumentByte:
        lodsb
        cmp al, '}'
        je .done
        cmp al, 13
.done:
        ret

; The search command: the text goes into SearchField, the view one line down, and the text
; search runs from there; the full redraw follows.
CommandSearch:
        lea ax, [si - 1]
        call AllowRestart
        jnc .copy
        call SkipArgument
        stc
        ret
.copy:
        mov di, SearchField + 1
        mov cx, 63
        call CopyArgument
        mov byte [di], 0
        inc word [TopLine]
        cmp byte [SearchField + 1], 0
        je .redraw
        call SearchText
.redraw:
        jmp FullRedraw

; Takes control for a command that abandons the drawing (its letter just before si): returns CF
; clear with the stack reset. When the restart watch refuses, returns CF set with the stack
; untouched, and the command lets the line go on.
Takeover:
        lea ax, [si - 1]
        call AllowRestart
        jc .refused
        pop ax
        mov sp, StackTop
        jmp ax
.refused:
        ret

; The restart watch (the C++ viewer's render/restart_watch.cc, at the same offsets): takes note of
; a restart caused by ax (a command's text position, a label digit, or GoToTopRequest for the
; go-to-top request) and returns CF set once the chain is found to come back to a state it was
; in. The state, RestartSeenSize bytes, is pushed in the order RestartSeen keeps it. Keeps bx
; and si.
AllowRestart:
        mov cx, [RestartPeriod]
        cmp cx, RestartCycleFound
        je .refused
        push si
        push word [HiddenText]          ; with PendingLabel
        push word [AutoScrollRequest]   ; with QuitRequest
        push word [LeftOffset]
        push word [TopLine]
        push ax
        mov si, sp
        mov di, RestartSeen
        jcxz .first
        push cx
        mov cx, RestartSeenSize / 2
        repe cmpsw
        pop cx
        je .cycle
        cmp cx, [RestartCount]
        jne .count
        shl cx, 1                       ; past the widest window: cut as a cycle
        jc .cycle
        jmp .save
.first:
        inc cx
.save:
        mov [RestartPeriod], cx
        mov word [RestartCount], 0
        mov si, sp
        mov di, RestartSeen
        mov cx, RestartSeenSize / 2
        rep movsw
.count:
        inc word [RestartCount]
        clc
        jmp .done
.cycle:
        mov word [RestartPeriod], RestartCycleFound
        stc
.done:
        pop ax
        pop ax
        pop ax
        pop ax
        pop ax
        pop si
        ret
.refused:
        stc
        ret
