; Runs the braced argument at si as a DOS command line through COMSPEC's interpreter with "/C",
; then waits for a key. Returns at once, running nothing, when si is not at a '{'.

; The command line's start in CommandTail: "/C ".
CommandPrefixLength equ 3

RunCommand:
        mov bx, [LineTableCount]        ; keep the paragraphs up to ImageEnd, give back the rest
        shl bx, 1
        add bx, [LineTableOffset]
        dec bx
        mov cl, 4
        shr bx, cl
        inc bx
        mov ah, 4Ah
        int 21h
        mov di, CommandTail + 1
        mov ax, '/C'
        stosw
        mov al, ' '
        stosb
        lodsb
        cmp al, '{'
        jne .done
        mov cx, MaxCommandLength + 1    ; one more than may run: a longer command shows
        call CopyArgument
        mov al, 13
        stosb
        mov al, MaxCommandLength + 1 + CommandPrefixLength
        sub al, cl
        mov [CommandTail], al
        mov ax, 0700h
        mov bh, CommandScreenAttribute
        xor cx, cx
        mov dx, StatusRow << 8 | (Columns - 1)
        int 10h
        xor dx, dx
        call BiosSetCursor
        cmp byte [CommandTail], MaxCommandLength + CommandPrefixLength
        ja .continue                    ; too long to pass whole: not run at all
        mov [ExecParameterBlock + 4], cs
        mov [ExecParameterBlock + 8], cs
        mov [ExecParameterBlock + 12], cs
        mov es, [PspEnvironmentSegment]
        xor di, di
.variable:
        cmp byte [es:di], 0
        je .continue                    ; no COMSPEC
        mov si, ComSpecName
        mov cx, ComSpecNameSize
        repe cmpsb
        je .found
        xor al, al
        mov ch, 80h
        repne scasb
        jmp .variable
.found:
        mov dx, di
        push es
        pop ds
        push cs
        pop es
        mov bx, ExecParameterBlock
        mov [cs:SavedStack], ss
        mov [cs:SavedStack + 2], sp
        mov ax, 4B00h
        int 21h
        cli
        mov ss, [cs:SavedStack]
        mov sp, [cs:SavedStack + 2]
        sti
        cld
.continue:
        push cs
        pop ds
        push cs
        pop es
        mov dx, ContinueMessage
        mov ah, 09h
        int 21h
        xor ah, ah                      ; the key answers the message: the watch goes on
        int 16h
.done:
        ret

ComSpecName:
        db 'COMSPEC='
ComSpecNameSize equ $ - ComSpecName
